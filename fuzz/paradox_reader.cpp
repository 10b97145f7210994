// Any bytes as a Paradox table: the reader either refuses them with px::Error or gives every field of every record
// as text and as a value, the text empty only when the field is blank (or a memo kind keeps none of its value in
// the record). Nothing else may happen: no crash, no other exception, no endless walk.
#include "FuzzSupport.h"
#include "catalogue/paradox/Paradox.h"

#include <QDateTime>

using namespace kca;

namespace {

bool isMemoKind(px::FieldType type)
{
    switch (type) {
    case px::FieldType::Memo: case px::FieldType::Blob: case px::FieldType::FormattedMemo: case px::FieldType::Ole:
    case px::FieldType::Graphic: return true;
    default: return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::MemoryFile file;
    file.assign(data, size);
    try {
        px::Reader reader(file.path());
        const px::Header &h = reader.header();
        const QVector<px::FieldDef> &fields = reader.fields();
        const int n = int(fields.size());
        for (int i = 0; i < n; ++i)
            if (reader.fieldIndex(fields[i].name) < 0)
                __builtin_trap();   // a field cannot be missing under its own name
        qint64 records = 0;
        QString previousKey;
        reader.scan([&](const px::Reader::Record &r) {
            // Every record goes through the same decoding; reading the first ones in full keeps the runs fast.
            if (++records > 16)
                return true;
            // One past each end as well: out-of-range fields read as blank.
            for (int i = -1; i <= n; ++i) {
                const bool blank = r.isBlank(i);
                const QVariant v = r.value(i);
                const QString t = r.text(i);
                if (blank != !v.isValid() || (blank && !t.isEmpty()))
                    __builtin_trap();
                // Text "" is for blanks only, but for the memo kinds: theirs is the part kept in the record, which
                // may be none.
                if (!blank && t.isEmpty() && !(i >= 0 && i < n && isMemoKind(fields[i].type)))
                    __builtin_trap();
                (void)r.integer(i);
                (void)r.logical(i);
                (void)r.date(i);
            }
            if (n > 0 && fields[0].type == px::FieldType::Alpha) {
                const QString key = r.text(0);
                (void)px::compareKeys(previousKey, key, h);
                previousKey = key;
            }
            return true;
        });
        if (records != h.recordCount)
            __builtin_trap();   // the block walk promises exactly the header's count
    } catch (const px::Error &) {
    }
    return 0;
}
