/*
 * Tests the PDF export. writePdf is given fifteen long entries, and its output must start with a
 * PDF header and hold at least two page objects. runExport, with writePdf installed through
 * setPdfWriter, must write the file it is handed. When the target's folder is missing it must
 * return ExitUnusable and create nothing. Before each test, init points XDG_DATA_HOME into the
 * temporary directory.
 */
#include "exchange/command_line.h"
#include "exchange/formats.h"
#include "exchange/pdf_format.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace exchange;

// The PDF for printing, drawn with the display libraries on the offscreen platform.
class TestExchangePdf : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data/Vontrel"));
        // Set after creating the data folder, so any data lookup during a test stays inside the
        // temporary directory.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    }

    void oneBlockPerEntryOnAsManyPagesAsNeeded()
    {
        Entries entries;
        for (int n = 1; n <= 15; ++n)
            entries << Entry{
                n, QStringLiteral("Entry %1 with a name long enough to need its line").arg(n),
                QStringLiteral("E = m*c^2 + sqrt(a*b)/(2*pi)"),
                QStringLiteral("E = energy\nm = mass\nc = speed of light\na = one\nb = two"),
                QStringLiteral("a description of thirty chars")};
        const QString path = m_dir.filePath(QStringLiteral("catalogue.pdf"));
        QString error;
        QVERIFY2(writePdf(entries, path, error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        // 15 blocks of five to eight lines do not fit on one A4 page.
        const qsizetype pages = QString::fromLatin1(pdf).count(
            QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")));
        // The pattern skips the /Pages tree node, so two or more matches mean the entries were
        // split across pages.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    }

    void exportWritesThePdfItIsHanded()
    {
        setPdfWriter(&writePdf);
        const QString path = m_dir.filePath(QStringLiteral("empty.pdf"));
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(runExport({path}, o, e), ExitDone);
        QCOMPARE(err, QString());
        QVERIFY(QFile::exists(path));

        const QString nowhere = m_dir.filePath(QStringLiteral("missing/folder/x.pdf"));
        // The export must not create the missing parent folders.
        QCOMPARE(runExport({nowhere}, o, e), ExitUnusable);
        QVERIFY(!QFile::exists(nowhere));
        // Clears the installed writer so later tests start without one.
        setPdfWriter({});
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestExchangePdf)
#include "test_exchange_pdf.moc"
