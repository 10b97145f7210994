# The catalogue library's sources, relative to this folder; the fuzz targets (fuzz/CMakeLists.txt) compile the
# same list.
set(kca_catalogue_sources
  Catalogue.cpp Catalogue.h
  CatalogueArchive.cpp CatalogueArchive.h
  CatalogueCheck.cpp CatalogueCheck.h
  CatalogueError.h
  CatalogueSchema.cpp CatalogueSchema.h
  CatalogueSearch.cpp CatalogueSearch.h
  ColumnStore.cpp ColumnStore.h
  ControlsDisabled.h
  DataSet.cpp DataSet.h
  DataSource.cpp DataSource.h
  DateFilter.h
  Database.cpp Database.h
  Field.cpp Field.h
  FileIdentity.cpp FileIdentity.h
  Query.cpp Query.h
  RowCondition.h
  SearchOrder.cpp SearchOrder.h
  SearchQuery.cpp SearchQuery.h
  SearchTexts.cpp SearchTexts.h
  ShortDate.cpp ShortDate.h
  SqlDialect.cpp SqlDialect.h
  Statements.cpp Statements.h
  Table.cpp Table.h
  TableColumns.cpp TableColumns.h
  TableModule.cpp TableModule.h
  TermFinder.cpp TermFinder.h
  TextFolder.cpp TextFolder.h
  UploadCounts.cpp UploadCounts.h
  paradox/BlockHeaderCache.cpp paradox/BlockHeaderCache.h
  paradox/Format.h
  paradox/Paradox.h
  paradox/Reader.cpp
  paradox/TextCodec.cpp paradox/TextCodec.h
  paradox/Writer.cpp)
