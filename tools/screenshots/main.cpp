// kca-screenshots CATALOGUE OUTDIR [--scale F]: starts the program's windows offscreen on a catalogue, takes
// them through a few typical states and writes one PNG per state into OUTDIR.
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/TreePanel.h"
#include "app/TreeUtils.h"
#include "desktop/AddressLauncher.h"
#include "gui/ErrorReport.h"
#include "gui/FormStorage.h"
#include "search/SearchWindow.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"

#include "support/ModalHelper.h"
#include "support/ProgramImages.h"
#include "support/TreeMarks.h"

#include <QAction>
#include <QAbstractButton>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <cstring>
#include <exception>
#include <memory>

namespace {

// Nothing leaves the machine: the address commands are not used, but a stray click must not start a program.
class NoLauncher final : public kca::AddressLauncher {
public:
    void open(const QUrl &) override {}
};

class Shooter {
public:
    explicit Shooter(QString outDir) : m_outDir(std::move(outDir)) {}

    bool failed() const { return m_failed; }

    void fail(const QString &what)
    {
        QTextStream(stderr) << "kca-screenshots: " << what << "\n";
        m_failed = true;
    }

    void save(QWidget *window, const QString &name)
    {
        // Layouts and the chart's scene settle through posted events.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        saveImage(window->grab().toImage(), name);
    }

    void saveImage(const QImage &image, const QString &name)
    {
        const QString path = QDir(m_outDir).filePath(name);
        // Quality 0 is the strongest PNG compression; the pictures stay lossless.
        if (image.isNull() || !image.save(path, "PNG", 0))
            fail(QStringLiteral("cannot write %1").arg(path));
        else
            QTextStream(stdout) << path << " (" << image.width() << "x" << image.height() << ")\n";
    }

    // Shows a modal window by `trigger` and takes its picture while it is up; the window is then closed.
    void saveModal(const std::function<void()> &trigger, const QString &className, const QString &name,
                   const std::function<void(QWidget *)> &prepare = {})
    {
        kca::test::ModalAnswerer answer({kca::test::ModalAnswer([&](QWidget *window) {
            if (prepare)
                prepare(window);
            save(window, name);
        })});
        trigger();
        if (answer.seen().size() != 1 || answer.seen().first().className != className)
            fail(QStringLiteral("%1: expected one %2 window, saw: %3").arg(name, className, answer.onlyText()));
    }

private:
    QString m_outDir;
    bool m_failed = false;
};

// Every picture of the program at 16, 32 and 64 pixels, and disabled, on white and grey: for a look by eye.
QImage imageSheet()
{
    const QList<std::pair<QString, QIcon>> images = kca::test::programImages();

    const int cell = 150;
    const int columns = 6;
    const int rows = int((images.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * 110, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < images.size(); ++i) {
        const int left = (i % columns) * cell;
        const int top = (i / columns) * 110;
        const QIcon &icon = images.at(i).second;
        painter.fillRect(left + 4, top + 4, 16, 16, QColor(0xd4, 0xd0, 0xc8));
        icon.paint(&painter, QRect(left + 4, top + 4, 16, 16));
        icon.paint(&painter, QRect(left + 24, top + 4, 32, 32));
        icon.paint(&painter, QRect(left + 60, top + 4, 64, 64));
        painter.drawPixmap(left + 4, top + 40, icon.pixmap(QSize(24, 24), QIcon::Disabled));
        painter.setPen(Qt::black);
        painter.drawText(QRect(left, top + 80, cell, 20), Qt::AlignCenter, images.at(i).first);
    }
    return sheet;
}

QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &caption)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == caption)
            return parent->child(i);
    }
    return nullptr;
}

// The first category (in tree order) holding at least `minFiles` files, expanded; nullptr when none does.
QTreeWidgetItem *openCategory(QTreeWidgetItem *files, int minFiles)
{
    files->setExpanded(true);
    for (int p = 0; p < files->childCount(); ++p) {
        QTreeWidgetItem *page = files->child(p);
        page->setExpanded(true);
        for (int c = 0; c < page->childCount(); ++c) {
            QTreeWidgetItem *category = page->child(c);
            category->setExpanded(true);
            if (category->childCount() >= minFiles)
                return category;
            category->setExpanded(false);
        }
        page->setExpanded(false);
    }
    return nullptr;
}

// The offscreen platform says for every window that it cannot pass on size hints; nothing to act on here.
QtMessageHandler standardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        standardMessages(type, context, message);
}

void usage()
{
    QTextStream(stderr) << "usage: kca-screenshots CATALOGUE OUTDIR [--scale F]\n"
                           "Writes main-window.png, mirror.png, main-site.png, find.png, upload-statistics.png,\n"
                           "files-filtering.png, about.png and search.png of the windows on the catalogue in CATALOGUE, and images.png, every\n"
                           "picture of the program, into OUTDIR.\n";
}

} // namespace

int main(int argc, char *argv[])
{
    // The scale factor has to be in the environment before the application object exists.
    QStringList positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            bool ok = false;
            const double scale = QString::fromLocal8Bit(argv[++i]).toDouble(&ok);
            if (!ok || scale < 0.5 || scale > 4) {
                usage();
                return 2;
            }
            qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        } else {
            positional.append(QString::fromLocal8Bit(argv[i]));
        }
    }
    if (positional.size() != 2) {
        usage();
        return 2;
    }
    // Every window keeps its settings in a fresh file of this run: in test mode the settings folder is under the
    // home folder, and home is a temporary one. No placement or download site of an earlier run shows.
    QTemporaryDir home;
    if (!home.isValid()) {
        QTextStream(stderr) << "kca-screenshots: no temporary folder\n";
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    standardMessages = qInstallMessageHandler(quietMessages);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    kca::Application app(argc, argv);
    app.setWindowIcon(kca::appIcon());
    app.setQuitOnLastWindowClosed(false);
    kca::FormStorage::setErrorReporter([](const std::exception &error) { kca::showErrorReport(error); });
    NoLauncher launcher;
    kca::AddressLauncher::setInstance(&launcher);

    const QString catalogue = QDir(positional.at(0)).absolutePath();
    const QString outDir = QDir(positional.at(1)).absolutePath();
    if (!QFileInfo::exists(QDir(catalogue).filePath(QStringLiteral("FILES.DB")))) {
        QTextStream(stderr) << "kca-screenshots: no catalogue in " << catalogue << "\n";
        return 1;
    }
    if (!QDir().mkpath(outDir)) {
        QTextStream(stderr) << "kca-screenshots: cannot create " << outDir << "\n";
        return 1;
    }
    // Tables are read from the working folder.
    QDir::setCurrent(catalogue);

    Shooter shooter(outDir);
    std::unique_ptr<kca::MainWindow> window;
    {
        kca::test::ModalAnswerer startup;
        window = std::make_unique<kca::MainWindow>(catalogue);
        if (!startup.seen().isEmpty() || window->startFailed()) {
            QTextStream(stderr) << "kca-screenshots: start-up failed: " << startup.onlyText() << "\n";
            return 1;
        }
    }
    auto control = [&window](const char *name) { return window->findChild<QWidget *>(QLatin1String(name)); };
    auto trigger = [&window](const char *name) {
        return [&window, name] { window->findChild<QAction *>(QLatin1String(name))->trigger(); };
    };
    window->resize(740, 520);
    // Wide enough for the category and file names, as a user would drag it.
    static_cast<kca::TreePanel *>(control("PanelLeft"))->setPreferredWidth(235);
    window->show();
    QCoreApplication::processEvents();

    auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QTreeWidgetItem *files = root ? childNamed(root, QStringLiteral("Files")) : nullptr;
    QTreeWidgetItem *category = files ? openCategory(files, 5) : nullptr;
    if (!category) {
        shooter.fail(QStringLiteral("no category with files in the catalogue"));
    } else {
        // A file a few rows down, marked, so that the Marked button shows its glyph.
        QTreeWidgetItem *file = category->child(qMin(2, category->childCount() - 1));
        tree->setCurrentItem(file);
        static_cast<QAbstractButton *>(control("ctrFileMark"))->click();
        tree->scrollToItem(file);
        shooter.save(window.get(), QStringLiteral("main-window.png"));

        shooter.saveModal([&] { static_cast<QAbstractButton *>(control("ctrFind"))->click(); },
                          QStringLiteral("kca::RecordFindDialog"), QStringLiteral("find.png"), [](QWidget *dialog) {
                              if (auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("Findwhat")))
                                  text->setText(QStringLiteral("grid"));
                          });
    }
    if (files)
        files->setExpanded(false);

    // Mirrors are grouped by region and country: down the first branch to the first mirror.
    QTreeWidgetItem *mirror = root ? childNamed(root, QStringLiteral("Mirrors")) : nullptr;
    for (int depth = 0; mirror && depth < 4 && (mirror->childCount() > 0 || kca::test::hasChildrenMark(mirror)); ++depth) {
        mirror->setExpanded(true);
        mirror = mirror->child(0);
    }
    if (mirror && mirror->parent() && mirror->childCount() == 0) {
        tree->setCurrentItem(mirror);
        shooter.save(window.get(), QStringLiteral("mirror.png"));
    } else {
        shooter.fail(QStringLiteral("no mirror in the catalogue"));
    }

    QTreeWidgetItem *mainSite = root ? childNamed(root, QStringLiteral("Main Site")) : nullptr;
    if (mainSite) {
        tree->setCurrentItem(mainSite);
        shooter.save(window.get(), QStringLiteral("main-site.png"));
    } else {
        shooter.fail(QStringLiteral("no Main Site heading"));
    }

    shooter.saveModal(trigger("mUploadStat"), QStringLiteral("kca::UploadStatisticsWindow"),
                      QStringLiteral("upload-statistics.png"));
    // The date filter ticked, as a user sets it; the dialog is cancelled, so the lists stay as they are.
    shooter.saveModal(trigger("mFilter"), QStringLiteral("kca::DateFilterDialog"),
                      QStringLiteral("files-filtering.png"), [](QWidget *dialog) {
                          dialog->findChild<kca::GlyphCheckBox *>(QStringLiteral("BitCheckBox1"))->setChecked(true);
                          dialog->findChild<kca::DateEdit *>(QStringLiteral("DateEdit1"))->setDate(QDate(1998, 6, 1));
                      });
    shooter.saveModal(trigger("mAbout"), QStringLiteral("kca::AboutDialog"), QStringLiteral("about.png"));

    // The catalogue search with two words typed and a mark ticked, once its answer is shown.
    trigger("mSearch")();
    if (auto *search = window->findChild<kca::SearchWindow *>(QStringLiteral("fSearch"))) {
        search->resize(700, 440);
        search->findChild<QAbstractButton *>(QStringLiteral("MarkSource"))->click();
        search->findChild<QLineEdit *>(QStringLiteral("SearchText"))->setText(QStringLiteral("visual grid"));
        QDeadlineTimer deadline(30000);
        while ((search->shownRequest() != search->lastRequest() || search->lastRequest() == 0) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (search->shownRequest() != search->lastRequest())
            shooter.fail(QStringLiteral("the search did not answer"));
        shooter.save(search, QStringLiteral("search.png"));
        search->close();
    } else {
        shooter.fail(QStringLiteral("no search window"));
    }
    shooter.saveImage(imageSheet(), QStringLiteral("images.png"));

    window.reset();
    kca::AddressLauncher::setInstance(nullptr);
    return shooter.failed() ? 1 : 0;
}
