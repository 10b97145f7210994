#pragma once
// Routines on tree nodes and texts shared by the main window. They keep no state.
#include <QStringList>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;
