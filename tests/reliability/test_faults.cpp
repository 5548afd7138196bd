// Faults of the file system met by the real windows: a read-only data folder or data file, a data
// folder removed while the program runs, a folder or a named pipe where a file should be, a
// scratch file that cannot be made, a full disk, and answer files that cannot be read. Each case
// ends in the program's message or a quiet refusal, never in a hang, and leaves the data file as
// it was (or as the operation that went through left it).
#include "base/error.h"
#include "catalogue/main_window.h"
#include "import/dialog_import_window.h"
#include "shell/handlers.h"
#include "shell/windows.h"
#include "storage/file_steps.h"
#include "storage/record_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace testsupport;

namespace {

enum class Fault {
    FolderReadOnly,
    FileReadOnly,
    FolderRemoved,
    FileIsFolder,
    FileIsPipe,
    MarkerIsPipe, // the data folder's only entry is a named pipe in place of the marker
    ScratchIsFolder,
    ScratchIsPipe,   // left in place of the scratch file
    ScratchReadOnly, // a read-only scratch file left by a cancelled deletion
    ScratchIsLinkToData,
    DiskFull,
    AnswerUnreadable,
    AnswerIsFolder,
    AnswerIsPipe,
    AnswerIsLinkLoop,
};

enum class Action {
    Load,       // the main window opens
    Add,        // the editor's Continue in add mode
    TitleClick, // a click on title 2
    Compaction, // Delete with title 2 selected
    Confirm,    // the confirmation's Delete, the fault coming after the compaction
    ImportZr,   // the editor's "Elvane ZR" choice, the open-file dialog answering the answer file
};

// What the data file is afterwards.
enum class Data {
    Unchanged, // the three records of the start
    Added,     // the three records and the new fourth one
    Missing,   // gone with its folder, and nothing was made again
    Empty,     // the set-up ran again and made a new, empty data file
    NotAFile,  // still the folder or pipe that stands in its place
};

const std::vector<Row> kStart = {
    {"Speed", "v=d/t", "d = distance\nt = time", "uniform motion"},
    {"Force", "F=m*a", "m = mass", "second law"},
    {"Power", "P=W/t", "W = work", "rate of work"},
};
const Row kNew = {"Energy", "E=m*c^2", "c = light speed", "rest energy"};

// Without these capabilities the file permissions bind root too, so the permission cases mean
// the same when the tests run as root (as they do on CI) as for an ordinary user. Capabilities
// belong to a thread: the windows and their file operations all run on this one.
class PermissionsBindRoot
{
public:
    PermissionsBindRoot()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        m_ok = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_ok)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_ok = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsBindRoot()
    {
        if (m_ok)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsBindRoot(const PermissionsBindRoot &) = delete;
    PermissionsBindRoot &operator=(const PermissionsBindRoot &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

// A full disk, as the file layer meets it: a write that would make a file longer than `limit`
// bytes fails (EFBIG), and one that crosses the limit writes only part of its bytes first.
class DiskFullAt
{
public:
    explicit DiskFullAt(rlim_t limit)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~DiskFullAt()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    DiskFullAt(const DiskFullAt &) = delete;
    DiskFullAt &operator=(const DiskFullAt &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

bool isFifo(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void makeFifo(const QString &path)
{
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Data)

class TestFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<PermissionsBindRoot> permissions;
    std::unique_ptr<DiskFullAt> diskFull;

    QString answerPath() const
    {
        return sandbox->roamingAppData() + QStringLiteral("/answers.qzd2");
    }

    catalogue::Form1 *main()
    {
        return shell::findWindow<catalogue::Form1>(QStringLiteral("Form1"));
    }

    void openMain()
    {
        shell::orReportAndEnd([] { shell::openWindow(QStringLiteral("Form1")); });
        settle();
    }

    void fillEditor()
    {
        QWidget *e = shell::findWindow(QStringLiteral("Form2"));
        QVERIFY(e);
        child<QLineEdit>(e, "Text1")->setText(kNew.name);
        child<QLineEdit>(e, "Text2")->setText(kNew.equation);
        child<QPlainTextEdit>(e, "Text3")->setPlainText(kNew.variables);
        child<QLineEdit>(e, "Text6")->setText(kNew.description);
    }

    // Everything the action needs before the fault strikes.
    void prepare(Action action)
    {
        if (action == Action::Load)
            return;
        openMain();
        QVERIFY(main());
        switch (action) {
        case Action::Add:
        case Action::ImportZr:
            click(main(), "newer");
            fillEditor();
            break;
        case Action::Compaction:
            click(main(), "lbl2");
            break;
        case Action::Confirm:
            click(main(), "lbl2");
            click(main(), "deleteme");
            settle();
            QVERIFY(shell::findWindow(QStringLiteral("Form3")));
            break;
        default:
            break;
        }
    }

    void strike(Fault fault, Action action)
    {
        const QString folder = sandbox->dataFolder();
        const QString data = sandbox->dataFile();
        const QString scratch = sandbox->scratchFile();
        switch (fault) {
        case Fault::FolderReadOnly:
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Fault::FileReadOnly:
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner));
            break;
        case Fault::FolderRemoved:
            QVERIFY(QDir(folder).removeRecursively());
            break;
        case Fault::FileIsFolder:
            QVERIFY(QFile::remove(data));
            QVERIFY(QDir().mkpath(data + QStringLiteral("/inside")));
            break;
        case Fault::FileIsPipe:
            QVERIFY(QFile::remove(data));
            makeFifo(data);
            break;
        case Fault::MarkerIsPipe:
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QDir().mkpath(folder));
            makeFifo(folder + QStringLiteral("/Mox.txt"));
            break;
        case Fault::ScratchIsFolder:
            QVERIFY(QDir().mkpath(scratch));
            break;
        case Fault::ScratchIsPipe:
            makeFifo(scratch);
            break;
        case Fault::ScratchReadOnly:
            QVERIFY(QFile(scratch).open(QIODevice::WriteOnly));
            QVERIFY(QFile::setPermissions(scratch, QFile::ReadOwner));
            break;
        case Fault::ScratchIsLinkToData:
            QVERIFY(QFile::link(data, scratch));
            break;
        case Fault::DiskFull:
            // The disk fills 100 bytes into the record being written: the new record of an add,
            // the second record of the scratch file.
            diskFull = std::make_unique<DiskFullAt>(
                (action == Action::Compaction ? 1 : kStart.size()) * 212 + 100);
            break;
        case Fault::AnswerUnreadable:
            QVERIFY(QFile(answerPath()).open(QIODevice::WriteOnly));
            QVERIFY(QFile::setPermissions(answerPath(), QFile::Permissions()));
            break;
        case Fault::AnswerIsFolder:
            QVERIFY(QDir().mkpath(answerPath()));
            break;
        case Fault::AnswerIsPipe:
            makeFifo(answerPath());
            break;
        case Fault::AnswerIsLinkLoop: {
            const QString other = sandbox->roamingAppData() + QStringLiteral("/loop.qzd2");
            QVERIFY(QFile::link(other, answerPath()));
            QVERIFY(QFile::link(answerPath(), other));
            break;
        }
        }
    }

    void act(Action action)
    {
        switch (action) {
        case Action::Load:
            openMain();
            break;
        case Action::Add:
            click(shell::findWindow(QStringLiteral("Form2")), "cont1");
            break;
        case Action::TitleClick:
            click(main(), "lbl2");
            break;
        case Action::Compaction:
            click(main(), "deleteme");
            break;
        case Action::Confirm:
            click(shell::findWindow(QStringLiteral("Form3")), "Label1");
            break;
        case Action::ImportZr:
            // The ZR edition counts as present once its roaming folder holds a file.
            QDir().mkpath(sandbox->roamingAppData() + QStringLiteral("/Elvane"));
            QFile(sandbox->roamingAppData() + QStringLiteral("/Elvane/zr.ini"))
                .open(QIODevice::WriteOnly);
            imports::setOpenFileSeam(
                [this](const imports::OpenFileRequest &) { return answerPath(); });
            click(shell::findWindow(QStringLiteral("Form2")), "get2");
            imports::setOpenFileSeam({});
            break;
        }
        settle();
    }

    // The fault is lifted before the data file is read back (a read-only folder keeps nobody out
    // of reading it).
    void lift()
    {
        diskFull.reset();
        permissions.reset();
        for (const QString &path :
             {sandbox->dataFolder(), sandbox->dataFile(), sandbox->scratchFile(), answerPath()})
            if (QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        sandbox->writeCatalogue(kStart);
        // Nothing may hang: a case that blocks is ended by the alarm and fails the run.
        ::alarm(60);
    }
    void cleanup()
    {
        ::alarm(0);
        lift();
        sandbox.reset();
    }

    void faults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message"); // how the one message starts; empty: none
        QTest::addColumn<bool>("ends");
        QTest::addColumn<Data>("data");
        QTest::addColumn<QStringList>("windows"); // the windows open afterwards

        const QStringList mainOnly{"Form1"};
        const QStringList mainAndEditor{"Form1", "Form2"};
        const QStringList question{"Form3"};
        const QStringList none;
        const QString denied = QStringLiteral("Error 70: Permission denied");
        const QString notAFile = QStringLiteral("Error 75: Path/File access error");
        const QString zrNotFound = QStringLiteral("ElvaneZR files not found");
        // A failed save says so, with the reason; the editor keeps the user's text.
        const QString notSaved = QStringLiteral("The entry was not saved.\n\nError ");

        auto row = [](const char *name, Fault f, Action a, const QString &message, bool ends,
                      Data d, const QStringList &windows) {
            QTest::newRow(name) << f << a << message << ends << d << windows;
        };

        // A read-only data folder keeps the data file writable but lets no new file in.
        row("folder read-only: load", Fault::FolderReadOnly, Action::Load, {}, false,
            Data::Unchanged, mainOnly);
        row("folder read-only: add is saved", Fault::FolderReadOnly, Action::Add, {}, false,
            Data::Added, mainOnly);
        row("folder read-only: no scratch file, no deletion", Fault::FolderReadOnly,
            Action::Compaction, {}, false, Data::Unchanged, mainOnly);
        row("folder read-only: confirmation reported", Fault::FolderReadOnly, Action::Confirm,
            denied, true, Data::Unchanged, question);

        row("file read-only: load reported", Fault::FileReadOnly, Action::Load, denied, true,
            Data::Unchanged, none);
        row("file read-only: add kept in the editor", Fault::FileReadOnly, Action::Add, notSaved,
            false, Data::Unchanged, mainAndEditor);
        row("file read-only: title click reported", Fault::FileReadOnly, Action::TitleClick, denied,
            true, Data::Unchanged, mainOnly);
        row("file read-only: no deletion", Fault::FileReadOnly, Action::Compaction, {}, false,
            Data::Unchanged, mainOnly);

        row("folder removed: add kept in the editor", Fault::FolderRemoved, Action::Add, notSaved,
            false, Data::Missing, mainAndEditor);
        row("folder removed: title click reported", Fault::FolderRemoved, Action::TitleClick,
            QStringLiteral("Error 76: Path not found"), true, Data::Missing, mainOnly);
        row("folder removed: no deletion", Fault::FolderRemoved, Action::Compaction, {}, false,
            Data::Missing, mainOnly);
        row("folder removed: confirmation reported", Fault::FolderRemoved, Action::Confirm,
            QStringLiteral("Error 76: Path not found"), true, Data::Missing, question);
        row("folder removed: next load sets up afresh", Fault::FolderRemoved, Action::Load, {},
            false, Data::Empty, mainOnly);

        row("file is a folder: load reported", Fault::FileIsFolder, Action::Load, notAFile, true,
            Data::NotAFile, none);
        row("file is a folder: add kept in the editor", Fault::FileIsFolder, Action::Add, notSaved,
            false, Data::NotAFile, mainAndEditor);
        row("file is a folder: title click reported", Fault::FileIsFolder, Action::TitleClick,
            notAFile, true, Data::NotAFile, mainOnly);
        row("file is a folder: no deletion", Fault::FileIsFolder, Action::Compaction, {}, false,
            Data::NotAFile, mainOnly);

        row("file is a pipe: load reported", Fault::FileIsPipe, Action::Load, notAFile, true,
            Data::NotAFile, none);
        row("file is a pipe: add kept in the editor", Fault::FileIsPipe, Action::Add, notSaved,
            false, Data::NotAFile, mainAndEditor);
        row("file is a pipe: title click reported", Fault::FileIsPipe, Action::TitleClick, notAFile,
            true, Data::NotAFile, mainOnly);
        row("file is a pipe: no deletion", Fault::FileIsPipe, Action::Compaction, {}, false,
            Data::NotAFile, mainOnly);
        row("marker is a pipe: load reported", Fault::MarkerIsPipe, Action::Load, notAFile, true,
            Data::Missing, none);

        row("scratch is a folder: no deletion", Fault::ScratchIsFolder, Action::Compaction, {},
            false, Data::Unchanged, mainOnly);
        // A file, pipe or link left where the scratch file goes is discarded, never written
        // through.
        row("scratch is a pipe: deletion asks", Fault::ScratchIsPipe, Action::Compaction, {}, false,
            Data::Unchanged, question);
        row("scratch read-only: deletion asks", Fault::ScratchReadOnly, Action::Compaction, {},
            false, Data::Unchanged, question);
        row("scratch links to the data file: deletion asks", Fault::ScratchIsLinkToData,
            Action::Compaction, {}, false, Data::Unchanged, question);

        row("disk full: add kept in the editor", Fault::DiskFull, Action::Add, notSaved, false,
            Data::Unchanged, mainAndEditor);
        row("disk full: no deletion", Fault::DiskFull, Action::Compaction, {}, false,
            Data::Unchanged, mainOnly);

        row("answer file unreadable", Fault::AnswerUnreadable, Action::ImportZr, zrNotFound, false,
            Data::Unchanged, mainAndEditor);
        row("answer file is a folder", Fault::AnswerIsFolder, Action::ImportZr, zrNotFound, false,
            Data::Unchanged, mainAndEditor);
        row("answer file is a pipe", Fault::AnswerIsPipe, Action::ImportZr, zrNotFound, false,
            Data::Unchanged, mainAndEditor);
        row("answer file is a link loop", Fault::AnswerIsLinkLoop, Action::ImportZr, zrNotFound,
            false, Data::Unchanged, mainAndEditor);
    }

    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(Action, action);
        QFETCH(QString, message);
        QFETCH(bool, ends);
        QFETCH(Data, data);
        QFETCH(QStringList, windows);

        prepare(action);
        permissions = std::make_unique<PermissionsBindRoot>();
        strike(fault, action);
        if (fault == Fault::FileReadOnly && QFile(sandbox->dataFile()).open(QIODevice::ReadWrite))
            QSKIP("file permissions do not bind this user");
        act(action);
        lift();

        if (message.isEmpty()) {
            QCOMPARE(sandbox->messages, QStringList());
        } else {
            QCOMPARE(sandbox->messages.size(), 1);
            QVERIFY2(sandbox->messages.first().startsWith(message),
                     qPrintable(sandbox->messages.first()));
        }
        QCOMPARE(sandbox->ended.has_value(), ends);

        QStringList open;
        for (const char *name : {"Form1", "Form2", "Form3", "Form4zr"})
            if (shell::findWindow(QString::fromLatin1(name)))
                open << QString::fromLatin1(name);
        QCOMPARE(open, windows);

        switch (data) {
        case Data::Unchanged:
            QCOMPARE(sandbox->dataBytes(), catalogueBytes(kStart));
            break;
        case Data::Added: {
            std::vector<Row> added = kStart;
            added.push_back(kNew);
            QCOMPARE(sandbox->dataBytes(), catalogueBytes(added));
            break;
        }
        case Data::Missing:
            QVERIFY(!QFileInfo::exists(sandbox->dataFile()));
            if (fault == Fault::FolderRemoved)
                QVERIFY(!QFileInfo::exists(sandbox->dataFolder()));
            break;
        case Data::Empty:
            QVERIFY(QFileInfo(sandbox->dataFile()).isFile());
            QCOMPARE(QFileInfo(sandbox->dataFile()).size(), 0);
            break;
        case Data::NotAFile:
            QVERIFY(fault == Fault::FileIsPipe ? isFifo(sandbox->dataFile())
                                               : QFileInfo(sandbox->dataFile()).isDir());
            break;
        }

        // An answer file is only read: what stood in its place is still there, and no file was
        // made through it.
        if (fault == Fault::AnswerIsPipe)
            QVERIFY(isFifo(answerPath()));
        if (fault == Fault::AnswerIsLinkLoop)
            QVERIFY(QFileInfo(answerPath()).isSymLink());
        if (fault == Fault::AnswerIsFolder)
            QVERIFY(QFileInfo(answerPath()).isDir());
    }

    // A torn append is taken back: the disk that fills in the middle of a record leaves the file
    // as it was, not with part of a record at its end.
    void fullDiskLeavesNoPartialRecord()
    {
        {
            DiskFullAt full(kStart.size() * 212 + 100);
            storage::RecordFile file;
            file.open(sandbox->dataFile(), 212);
            QVERIFY_THROWS_EXCEPTION(base::Error, file.writeRecord(4, storage::EquationRecord{}));
            file.close();
        }
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(kStart));
    }
};

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
