// Why a folder does not open as a catalogue, table by table: found, not found, or why it cannot be read.
#include "hardening/Unprivileged.h"
#include "support/FixtureCatalogue.h"
#include "catalogue/CatalogueCheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

using namespace kca;
using kca::test::FixtureCatalogue;
using State = kca::CatalogueCheck::State;

Q_DECLARE_METATYPE(kca::CatalogueCheck::State)

namespace {

bool resize(const QString &path, qint64 size)
{
    QFile f(path);
    return f.resize(size);
}

// The table's header size, from its header.
qint64 headerSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.read(4);
    return quint8(b[2]) | (quint8(b[3]) << 8);
}

} // namespace

class TestCatalogueCheck : public QObject {
    Q_OBJECT
private slots:
    void eachTable_data();
    void eachTable();
    void tablesThatDoNotOpenAsCatalogue();
};

void TestCatalogueCheck::eachTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("described");

    QTest::newRow("all there") << "" << "" << State::Found << "found";
    QTest::newRow("lower-case name") << "HTML.DB" << "lower" << State::Found << "found";
    QTest::newRow("missing") << "FILES.DB" << "missing" << State::NotFound << "not found";
    QTest::newRow("zero bytes") << "SITES.DB" << "empty" << State::Empty << "empty (0 bytes)";
    QTest::newRow("cut short") << "MIRRORS.DB" << "cut" << State::CutShort << "cut short (block 1 is cut short)";
    QTest::newRow("no table") << "HTML.DB" << "garbage" << State::NotATable
                              << "not a Paradox table (unknown file version 165)";
    QTest::newRow("no permission") << "DIR.DB" << "unreadable" << State::NoPermission << "no permission to read it";
}

void TestCatalogueCheck::eachTable()
{
    QFETCH(QString, table);
    QFETCH(QString, fault);
    QFETCH(State, state);
    QFETCH(QString, described);

    FixtureCatalogue fx = FixtureCatalogue::minimal();
    if (fault == QLatin1String("missing"))
        fx.omit = {table};
    const QString folder = fx.write();
    const QString path = fx.path(table);
    if (fault == QLatin1String("lower"))
        QVERIFY(QFile::rename(path, QDir(folder).filePath(table.toLower())));
    else if (fault == QLatin1String("empty"))
        QVERIFY(resize(path, 0));
    else if (fault == QLatin1String("cut"))
        QVERIFY(resize(path, headerSize(path) + 10));
    else if (fault == QLatin1String("garbage"))
        FixtureCatalogue::damage(path, FixtureCatalogue::Damage::GarbageHeader);

    std::optional<kca::test::Unprivileged> user;
    if (fault == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(path, {}));
        // The user nobody may read the folder and the other tables.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
        user.emplace();
        QVERIFY2(user->isUnprivileged(), "cannot take the user nobody's permissions");
    }
    const CatalogueCheck::Report report = CatalogueCheck::checkFolder(folder);
    user.reset();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QCOMPARE(report.folder, folder);
    QCOMPARE(report.tables.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const CatalogueCheck::Table &t = report.tables.at(i);
        QCOMPARE(t.name, CatalogueCheck::tableNames().at(i));
        const bool spoilt = t.name == table;
        QCOMPARE(t.state, spoilt ? state : State::Found);
        QCOMPARE(CatalogueCheck::describe(t), spoilt ? described : QStringLiteral("found"));
    }
    QCOMPARE(report.usable(), state == State::Found);
    QVERIFY(report.openError.isEmpty());
}

void TestCatalogueCheck::tablesThatDoNotOpenAsCatalogue()
{
    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.filesFault = {QStringLiteral("FileSize"), kca::test::FieldFault::WrongKind};
    const CatalogueCheck::Report report = CatalogueCheck::checkFolder(fx.write());
    QVERIFY(report.allRead());
    QVERIFY(!report.usable());
    QVERIFY2(report.openError.startsWith(QLatin1String("FILES.DB: Type mismatch for field 'FileSize'")),
             qPrintable(report.openError));
}

int runCatalogueCheckTests(int argc, char **argv)
{
    TestCatalogueCheck t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_CatalogueCheck.moc"
