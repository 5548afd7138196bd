// What a data file is beyond its bytes: the name's own bytes, its permissions, the link it may
// be, its holes, and the lock that keeps two writers apart.
#include "base/error.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/deletion.h"
#include "catalogue/main_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "storage/file_steps.h"
#include "storage/native_path.h"
#include "storage/record_file.h"
#include "storage/special_folder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace storage;
using base::Error;
using namespace testsupport;

namespace {

struct stat statOf(const QByteArray &path, bool follow = true)
{
    struct stat st = {};
    (follow ? ::stat : ::lstat)(path.constData(), &st);
    return st;
}

void writeBytes(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readBytes(const QByteArray &path)
{
    QByteArray bytes(4096, '\0');
    const int fd = ::open(path.constData(), O_RDONLY);
    const ssize_t n = fd < 0 ? 0 : ::read(fd, bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (fd >= 0)
        ::close(fd);
    return bytes.left(std::max<qsizetype>(0, n));
}

} // namespace

class TestFileIdentity : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    void pathBytesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("/home/ann/.local/share");
        QTest::newRow("utf-8 e acute") << QByteArray("/home/ren\xc3\xa9");
        QTest::newRow("latin-1 e acute") << QByteArray("/home/ren\xe9/data");
        QTest::newRow("lone continuation bytes") << QByteArray("/x\x80\xbf\xff");
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf"
                                                      "b");
        QTest::newRow("encoded surrogate") << QByteArray("/s\xed\xa0\x80");
        QTest::newRow("four-byte character") << QByteArray("/emoji\xf0\x9f\x98\x80");
        QTest::newRow("cut sequence at the end") << QByteArray("/cut\xe2\x82");
    }
    void pathBytesSurviveTheRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(nativePath(pathFromNative(bytes)), bytes);
    }

    // A home folder whose name is Latin-1, not UTF-8: the catalogue in it is the one the program
    // reads and writes, never a twin folder with a replaced character.
    void dataFolderWithANonUtf8Name()
    {
        const QByteArray home = nativePath(sandbox->localAppData()) + "/caf\xe9";
        QCOMPARE(::mkdir(home.constData(), 0755), 0);
        qputenv("XDG_DATA_HOME", home);
        QCOMPARE(nativePath(DataFilePath()), home + "/Vontrel/evate.txt");
        QVERIFY(EnsureDataFolder());
        QVERIFY(S_ISREG(statOf(home + "/Vontrel/Mox.txt").st_mode));
        writeBytes(home + "/Vontrel/evate.txt", catalogueBytes(numberedRows(2)));

        auto *main = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
        QCOMPARE(main->titleLabel(2)->caption(), QStringLiteral("Name 2"));
        const QByteArray twin = nativePath(sandbox->localAppData()) + "/caf\xef\xbf\xbd";
        QVERIFY(::access(twin.constData(), F_OK) != 0);
    }

    void listingKeepsNamesThatAreNotUtf8()
    {
        const QByteArray folder = nativePath(sandbox->localAppData());
        writeBytes(folder + "/r\xe9sultat.Qzd", "x");
        writeBytes(folder + "/plain.qzd", "y");
        writeBytes(folder + "/other.txt", "z");
        const QStringList names =
            listOrdinaryFiles(sandbox->localAppData(), QStringLiteral(".Qzd"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(nativePath(names.at(0)), QByteArray("plain.qzd"));
        QCOMPARE(nativePath(names.at(1)), QByteArray("r\xe9sultat.Qzd"));
        QCOMPARE(readBytes(folder + "/" + nativePath(names.at(1))), QByteArray("x"));
    }

    void replacementKeepsPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("private") << 0600;
        QTest::newRow("group may read") << 0640;
        QTest::newRow("everyone may read") << 0644;
    }
    void replacementKeepsPermissions()
    {
        QFETCH(int, mode);
        const QByteArray data = nativePath(sandbox->localAppData()) + "/data";
        const QByteArray scratch = data + ".new";
        writeBytes(data, "old");
        QCOMPARE(::chmod(data.constData(), static_cast<mode_t>(mode)), 0);
        writeBytes(scratch, "new");
        replaceFile(pathFromNative(scratch), pathFromNative(data));
        QCOMPARE(readBytes(data), QByteArray("new"));
        QCOMPARE(static_cast<int>(statOf(data).st_mode & 07777), mode);
        QVERIFY(::access(scratch.constData(), F_OK) != 0);
    }

    // A data file that is a link into another folder (a synced one): the link stays a link and
    // its target gets the new catalogue, with its permissions.
    void replacementKeepsALinkALink()
    {
        const QByteArray local = nativePath(sandbox->localAppData());
        QCOMPARE(::mkdir((local + "/synced").constData(), 0700), 0);
        const QByteArray target = local + "/synced/catalogue";
        const QByteArray link = local + "/data";
        writeBytes(target, "old");
        QCOMPARE(::chmod(target.constData(), 0600), 0);
        QCOMPARE(::symlink(target.constData(), link.constData()), 0);
        writeBytes(link + ".new", "new");

        replaceFile(pathFromNative(link + ".new"), pathFromNative(link));
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        QCOMPARE(readBytes(target), QByteArray("new"));
        QCOMPARE(static_cast<int>(statOf(target).st_mode & 07777), 0600);
        QCOMPARE(QDir(pathFromNative(local + "/synced"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"catalogue"});
        QVERIFY(::access((link + ".new").constData(), F_OK) != 0);
    }

    // A deletion on a huge sparse data file streams its records: the scratch file and the new
    // data file keep the holes, and the records are those of the catalogue without the deleted one.
    void deletionOfAHugeSparseFileKeepsItsHoles()
    {
        constexpr qint64 huge = qint64(1) << 30;
        sandbox->writeCatalogue(numberedRows(3));
        QVERIFY(::truncate(nativePath(sandbox->dataFile()).constData(), huge) == 0);
        if (statOf(nativePath(sandbox->dataFile())).st_blocks * 512 > (qint64(1) << 20))
            QSKIP("this file system does not keep holes");

        const catalogue::Compaction c =
            catalogue::buildCompactedCatalogue(sandbox->dataFile(), sandbox->scratchFile(), 2);
        const qint64 records = huge / qint64(EquationRecordLength) - 1;
        const struct stat scratch = statOf(nativePath(sandbox->scratchFile()));
        QCOMPARE(qint64(scratch.st_size), records * qint64(EquationRecordLength));
        QVERIFY2(scratch.st_blocks * 512 < (qint64(1) << 20), "the holes were filled");

        QVERIFY(
            catalogue::confirmCompactedCatalogue(sandbox->scratchFile(), sandbox->dataFile(), c));
        const struct stat data = statOf(nativePath(sandbox->dataFile()));
        QCOMPARE(qint64(data.st_size), records * qint64(EquationRecordLength));
        QVERIFY(data.st_blocks * 512 < (qint64(1) << 20));
        QFile f(sandbox->dataFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        std::vector<Row> kept = numberedRows(3);
        kept.erase(kept.begin() + 1);
        QCOMPARE(f.read(2 * qint64(EquationRecordLength)), catalogueBytes(kept));
    }

    // The confirmation never undoes what another writer stored after the compaction.
    void confirmationRefusesAChangedDataFile()
    {
        sandbox->writeCatalogue(numberedRows(3));
        const catalogue::Compaction c =
            catalogue::buildCompactedCatalogue(sandbox->dataFile(), sandbox->scratchFile(), 1);
        QTest::qWait(10);                         // a later modification time
        sandbox->writeCatalogue(numberedRows(4)); // another copy added an entry
        QVERIFY(
            !catalogue::confirmCompactedCatalogue(sandbox->scratchFile(), sandbox->dataFile(), c));
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(4)));
    }

    // While another writer holds the data file's lock, an add waits and then gives up with an
    // error instead of writing beside it.
    void anAddWaitsForTheLockAndGivesUp()
    {
        sandbox->writeCatalogue(numberedRows(1));
        const FileLock held(sandbox->dataFile());
        catalogue::Catalogue onDisk;
        QVERIFY_THROWS_EXCEPTION(
            Error, catalogue::addEntry(EquationRecord::fromTexts("x", "", "", ""), onDisk));
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(1)));
    }
};

QTEST_MAIN(TestFileIdentity)
#include "test_file_identity.moc"
