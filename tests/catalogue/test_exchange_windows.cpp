// Export, print and import from the windows: the main window's commands and keys, the Library's
// Export, and the import's preview, on the real widgets with the file and print dialogs answered
// through their seam; the files written and the data file read back byte for byte.
#include "catalogue/exchange_dialogs.h"
#include "catalogue/import_preview.h"
#include "catalogue/library_window.h"
#include "catalogue/main_window.h"
#include "exchange/command_line.h"
#include "exchange/csv_format.h"
#include "exchange/json_format.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "solve/equation_sets.h"
#include "solve/library.h"
#include "storage/fixed_text.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace testsupport;
using catalogue::Form1;
using catalogue::ImportPreview;

namespace {

// The dialogs answered as the test says: the file named, or a cancel.
class AnsweredDialogs : public catalogue::ExchangeDialogs
{
public:
    QString file;      // what the file dialogs return ("" cancels)
    QString printedTo; // the printer writes this PDF instead ("" cancels)
    int asked = 0;
    // Each call counts one question and then returns file, where an empty string stands for
    // Cancel.
    QString exportFile(QWidget *) override { return ++asked, file; }
    QString importFile(QWidget *) override { return ++asked, file; }
    // Counts the question. An empty printedTo is a cancel; otherwise the printer writes a PDF to
    // printedTo.
    bool choosePrinter(QWidget *, QPrinter &printer) override
    {
        ++asked;
        if (printedTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedTo);
        return true;
    }
};

// An unreadable file gives the marker "(missing)", not an empty array, so a comparison with
// expected bytes fails and shows why.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// QVERIFY and QCOMPARE return from this helper on failure. The failure is recorded, but the
// calling test goes on past the call.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// What `vontrel export` writes for these arguments: the same entries in the same format.
QByteArray commandLineExport(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = exchange::runExport(args, o, e);
    o.flush();
    return status == exchange::ExitDone ? out.toUtf8() : "(failed) " + err.toUtf8();
}

// Variables use "\r\n" between lines. Ohm's description holds a comma and double quotes, and the
// third entry has empty variables and description.
const std::vector<Row> kCatalogue = {
    {"Kinetic energy", "E = 0.5 m v^2", "E = energy: J\r\nm = mass: kg", "motion"},
    {"Ohm's law", "V = I R", "V = voltage: V\r\nI = current: A", "circuits, 1 \"quoted\""},
    {"Momentum", "p = m v", "", ""},
};

// Null when no import preview is open on the main window.
ImportPreview *preview(Form1 *w) { return w->findChild<ImportPreview *>(); }

QStringList lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Counts the PDF's page objects by their "/Type /Page" entries, leaving out the "/Pages" node.
int pagesOf(const QByteArray &pdf)
{
    return static_cast<int>(QString::fromLatin1(pdf).count(
        QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}

} // namespace

class TestExchangeWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;
    // One seam for every test, reset to empty answers and a zero count by init.
    AnsweredDialogs dialogs;

    Form1 *openMain() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }
    // Paths in the current folder. cancelledDialogsWriteNothing expects this folder to hold no
    // files when the test starts.
    QString file(const QString &name) const { return QDir::current().filePath(name); }

private slots:
    // The seam is installed before any window opens, so the export, print and import commands ask
    // it instead of showing real dialogs.
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        dialogs = {};
        catalogue::setExchangeDialogs(&dialogs);
    }
    // The seam is removed before its sandbox goes.
    void cleanup()
    {
        catalogue::setExchangeDialogs(nullptr);
        sandbox.reset();
    }

    // Export writes what the command line writes: the chosen entries (one title, or titles
    // chosen together with Ctrl+click), or the whole catalogue while none is chosen, in the format
    // of the file's extension.
    void exportWritesTheChosenEntriesOrAll_data()
    {
        // Four formats times three choices give twelve rows.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QList<int>>("chosen"); // empty: no title chosen
        for (const char *extension : {"json", "csv", "md", "tex"}) {
            QTest::addRow("%s, all", extension) << QString::fromLatin1(extension) << QList<int>{};
            QTest::addRow("%s, title 2", extension)
                << QString::fromLatin1(extension) << QList<int>{2};
            QTest::addRow("%s, titles 1 and 3", extension)
                << QString::fromLatin1(extension) << QList<int>{1, 3};
        }
    }
    void exportWritesTheChosenEntriesOrAll()
    {
        QFETCH(QString, extension);
        QFETCH(QList<int>, chosen);
        sandbox->writeCatalogue(kCatalogue);
        Form1 *w = openMain();
        QStringList listed;
        // The first title is clicked plainly and the rest with Ctrl, adding to the choice. listed
        // keeps the slots for --entries, e.g. {1, 3} gives "--entries 1,3".
        for (int slot : chosen) {
            QTest::mouseClick(w->titleLabel(slot), Qt::LeftButton,
                              listed.isEmpty() ? Qt::NoModifier : Qt::ControlModifier);
            listed << QString::number(slot);
        }
        QCOMPARE(w->chosenSlots(), chosen);
        dialogs.file = file(QStringLiteral("out.") + extension);
        const QByteArray data = sandbox->dataBytes();
        w->exportEntries();
        QStringList args{QStringLiteral("--format"), extension};
        if (!chosen.isEmpty())
            args << QStringLiteral("--entries") << listed.join(u',');
        // The window's export must match the command line's output byte for byte, leave the data
        // file untouched and show no message.
        QCOMPARE(readBytes(dialogs.file), commandLineExport(args));
        QCOMPARE(sandbox->dataBytes(), data);
        QCOMPARE(sandbox->messages, QStringList());
    }

    void exportAndPrintByKeyAsAPdf()
    {
        sandbox->writeCatalogue(kCatalogue);
        Form1 *w = openMain();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        dialogs.file = file(QStringLiteral("catalogue.pdf"));
        // Ctrl+S with a .pdf name writes a one-page PDF of the three entries.
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        const QByteArray pdf = readBytes(dialogs.file);
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pagesOf(pdf), 1);

        dialogs.printedTo = file(QStringLiteral("printed.pdf"));
        // Ctrl+P prints to the PDF named by printedTo. Both keys asked once each, so asked is 2.
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        const QByteArray printed = readBytes(dialogs.printedTo);
        QVERIFY(printed.startsWith("%PDF-"));
        QCOMPARE(pagesOf(printed), 1);
        QCOMPARE(dialogs.asked, 2);
        QCOMPARE(sandbox->messages, QStringList());
    }

    void cancelledDialogsWriteNothing()
    {
        sandbox->writeCatalogue(kCatalogue);
        const QByteArray data = sandbox->dataBytes();
        Form1 *w = openMain();
        // file is empty, so all three dialogs cancel: 3 questions, no file written, no preview
        // opened.
        w->exportEntries();
        w->printEntries();
        w->importEntries();
        QCOMPARE(dialogs.asked, 3);
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList());
        QVERIFY(!preview(w));
        QCOMPARE(sandbox->dataBytes(), data);
        QCOMPARE(sandbox->messages, QStringList());
    }

    void anEmptyCatalogueHasNothingToExportOrPrint()
    {
        Form1 *w = openMain();
        dialogs.file = file(QStringLiteral("none.json"));
        // With no entries, no dialog is asked. Each command shows its own message instead.
        w->exportEntries();
        w->printEntries();
        QCOMPARE(dialogs.asked, 0);
        QCOMPARE(sandbox->messages, QStringList({"The catalogue holds no entries to export.",
                                                 "The catalogue holds no entries to print."}));
    }

    void exportNeverReplacesTheDataFile()
    {
        sandbox->writeCatalogue(kCatalogue);
        const QByteArray data = sandbox->dataBytes();
        Form1 *w = openMain();
        // link.json is a symbolic link to the data file, so exporting to it would write over the
        // catalogue.
        QVERIFY(QFile::link(sandbox->dataFile(), file(QStringLiteral("link.json"))));
        dialogs.file = file(QStringLiteral("link.json"));
        w->exportEntries();
        // The export is refused with one message that mentions the data file, and the catalogue
        // keeps its bytes.
        QCOMPARE(sandbox->dataBytes(), data);
        QCOMPARE(sandbox->messages.size(), 1);
        QVERIFY(sandbox->messages.first().contains(QStringLiteral("data file")));
    }

    // The preview lists every entry of the file with what becomes of it, the limit and the free
    // titles; Add stores exactly the entries it lists as added, and the main window shows them.
    void importAddsWhatThePreviewLists()
    {
        sandbox->writeCatalogue(kCatalogue);
        const QByteArray before = sandbox->dataBytes();
        dialogs.file = file(QStringLiteral("in.json"));
        writeBytes(dialogs.file,
                   "{\"version\": 1, \"entries\": ["
                   "{\"name\": \"Power\", \"equation\": \"P = V I\", \"variables\": "
                   "[\"P = power: W\", \"V = voltage: V\"], \"description\": \"electric\"},"
                   "{\"name\": \"Ohm's law\", \"equation\": \"V = I R\"},"
                   "{\"equation\": \"x = 1\"},"
                   "{\"name\": \"Check \u2713\", \"equation\": \"a \u2248 b\"},"
                   "{\"name\": \"Density\", \"equation\": \"" +
                       QByteArray(51, 'r') + "\"}]}");
        // true answers the question about characters the catalogue cannot hold. The question is
        // asked when the preview opens, before Add.
        sandbox->answers = {true}; // Save with ?
        Form1 *w = openMain();
        w->importEntries();
        ImportPreview *p = preview(w);
        QVERIFY(p);
        QVERIFY(p->isModal());
        QCOMPARE(sandbox->questions,
                 QStringList{"The catalogue cannot hold these characters: ✓ ≈\nThey would be "
                             "saved as \"?\"."});
        // With 3 stored, Power takes title 4 and Check title 5. Ohm's law matches title 2, entry 3
        // has no name, and Density's 51-character equation exceeds 50.
        QCOMPARE(lines(p->findChild<QListWidget *>(QStringLiteral("entries"))),
                 (QStringList{
                     "Added to title 4: “Power”",
                     "Not added: “Ohm's law” — the same name and equation are already in the "
                     "catalogue (title 2)",
                     "Not added: entry 3 — it has no name",
                     "Added to title 5: “Check ✓” (saved with \"?\" for: ✓ ≈)",
                     "Not added: “Density” — the equation takes 51 characters; the catalogue "
                     "keeps 50",
                 }));
        // 15 - 3 stored = 12 free titles. The same summary is the preview's accessible
        // description.
        const QString summary = QStringLiteral("2 of 5 entries will be added, 3 will not. The "
                                               "catalogue holds at most 15 entries; 12 of its "
                                               "titles are free.");
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("summary"))->text(), summary);
        QCOMPARE(p->accessibleDescription(), summary);
        QCOMPARE(sandbox->dataBytes(), before); // nothing is written before Add
        QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("add")), Qt::LeftButton);
        settle();
        QVERIFY(!preview(w));
        // Add appends only the two listed as added, in list order. Variables are joined with
        // "\r\n", and unheld characters are stored as "?".
        QCOMPARE(
            sandbox->dataBytes(),
            before +
                recordBytes({"Power", "P = V I", "P = power: W\r\nV = voltage: V", "electric"}) +
                recordBytes({"Check ?", "a ? b", "", ""}));
        QCOMPARE(titles(w).mid(0, 6),
                 (QStringList{"Kinetic energy", "Ohm's law", "Momentum", "Power", "Check ?", ""}));
        // The main window shows the last entry added.
        QCOMPARE(w->shownName(), QStringLiteral("Check ?"));
    }

    // "Go back" to the editor's question leaves that entry out, and the next one moves up.
    void anEntryWhoseCharactersAreRefusedIsLeftOut()
    {
        dialogs.file = file(QStringLiteral("in.csv"));
        writeBytes(dialogs.file, "name,equation\r\nCheck ✓,a = b\r\nPlain,c = d\r\n");
        // false answers the characters question, so Check is left out and Plain moves up to title
        // 1 of the empty catalogue.
        sandbox->answers = {false}; // Go back
        Form1 *w = openMain();
        w->importEntries();
        ImportPreview *p = preview(w);
        QVERIFY(p);
        QCOMPARE(lines(p->findChild<QListWidget *>(QStringLiteral("entries"))),
                 (QStringList{"Not added: “Check ✓” — the catalogue cannot hold these characters: "
                              "✓ (they would be saved as \"?\")",
                              "Added to title 1: “Plain”"}));
        // Return on the list acts as Add.
        QTest::keyClick(p->findChild<QListWidget *>(QStringLiteral("entries")), Qt::Key_Return);
        settle();
        QVERIFY(!preview(w));
        QCOMPARE(sandbox->dataBytes(), recordBytes({"Plain", "c = d", "", ""}));
    }

    // Cancel, Escape, or a preview with nothing to add write nothing.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("closed") << "closed";
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        sandbox->writeCatalogue(kCatalogue);
        const QByteArray before = sandbox->dataBytes();
        dialogs.file = file(QStringLiteral("in.json"));
        writeBytes(dialogs.file, "{\"version\": 1, \"entries\": [{\"name\": \"Power\"}]}");
        Form1 *w = openMain();
        w->importEntries();
        ImportPreview *p = preview(w);
        QVERIFY(p);
        // Each way closes the preview without Add, so title 4 stays empty and the file keeps its
        // bytes.
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("cancel")),
                              Qt::LeftButton);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(p->focusWidget(), Qt::Key_Escape);
        else
            p->close();
        settle();
        QVERIFY(!preview(w));
        QCOMPARE(sandbox->dataBytes(), before);
        QCOMPARE(titles(w).at(3), QString());
    }

    void previewByKeyboard()
    {
        dialogs.file = file(QStringLiteral("in.json"));
        writeBytes(dialogs.file, "{\"version\": 1, \"entries\": [{\"name\": \"Power\"}]}");
        Form1 *w = openMain();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
        ImportPreview *p = preview(w);
        QVERIFY(p);
        QVERIFY(QTest::qWaitForWindowActive(p));
        // Tab goes from the list to Add and Cancel; each says what it is.
        QStringList visited;
        // Three Tab presses visit the list, Add and Cancel. Each widget reached has an accessible
        // name or is a button.
        for (int i = 0; i < 3; ++i) {
            QWidget *focus = p->focusWidget();
            QVERIFY(!focus->accessibleName().isEmpty() || qobject_cast<QPushButton *>(focus));
            visited << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"entries", "add", "cancel"}));
        for (const char *button : {"add", "cancel"})
            QVERIFY(!p->findChild<QWidget *>(QLatin1StringView(button))
                         ->accessibleDescription()
                         .isEmpty());
        // Enter on the list adds Power with its other fields empty, to the empty catalogue.
        QTest::keyClick(p->findChild<QWidget *>(QStringLiteral("entries")), Qt::Key_Enter);
        settle();
        QCOMPARE(sandbox->dataBytes(), recordBytes({"Power", "", "", ""}));
    }

    // More entries than free titles: the file is refused whole and no preview opens.
    void moreEntriesThanFreeTitlesIsRefusedWhole_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("message");
        // 14 stored leaves 1 free title for a file of 2 entries. With 15 stored, the
        // full-catalogue message is shown instead.
        QTest::newRow("one free") << 14
                                  << "Nothing was imported: the file holds 2 entries and the "
                                     "catalogue has 1 free title (it holds at most 15 entries).";
        QTest::newRow("none free") << 15 << "Database is full. Delete a record to add new.";
    }
    void moreEntriesThanFreeTitlesIsRefusedWhole()
    {
        QFETCH(int, stored);
        QFETCH(QString, message);
        sandbox->writeCatalogue(numberedRows(stored));
        const QByteArray before = sandbox->dataBytes();
        dialogs.file = file(QStringLiteral("two.csv"));
        writeBytes(dialogs.file, "name\r\nA\r\nB\r\n");
        Form1 *w = openMain();
        w->importEntries();
        // The whole file is refused before a preview opens: no entry is added and one message is
        // shown.
        QVERIFY(!preview(w));
        QCOMPARE(sandbox->messages, QStringList{message});
        QCOMPARE(sandbox->dataBytes(), before);
    }

    void filesThatCannotBeImported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Markdown is refused by its extension. Bad JSON gives a message that begins with the
        // file's name, and a header line alone has no entries.
        QTest::newRow("markdown") << "a.md" << QByteArray("| x |")
                                  << "Only JSON and CSV files "
                                     "can be imported.";
        QTest::newRow("not JSON") << "a.json" << QByteArray("{") << "a.json: ";
        QTest::newRow("no entries")
            << "a.csv" << QByteArray("name\r\n") << "a.csv holds no entries to import.";
    }
    void filesThatCannotBeImported()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        dialogs.file = file(name);
        writeBytes(dialogs.file, bytes);
        Form1 *w = openMain();
        w->importEntries();
        QVERIFY(!preview(w));
        QCOMPARE(sandbox->messages.size(), 1);
        // Only part of the message is checked, with the full text printed on failure.
        QVERIFY2(sandbox->messages.first().contains(message),
                 qPrintable(sandbox->messages.first()));
        // No catalogue was written, so the data file stays empty.
        QCOMPARE(sandbox->dataBytes(), QByteArray());
    }

    // The title strip's last command opens the menu of the three, with their keys.
    void theStripsMenuHoldsTheThree()
    {
        Form1 *w = openMain();
        auto *command = w->findChild<shell::ClickLabel *>(QStringLiteral("fileme"));
        QVERIFY(command);
        QCOMPARE(command->accessibleName(), QStringLiteral("Export, Import, Print"));
        QStringList shown;
        // Queued before the click so it runs once the popup is open. It reads each action's text
        // and shortcut and closes the menu so the click returns.
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    shown << a->text() + u' ' + a->shortcut().toString();
                menu->close();
            }
        });
        click(w, QStringLiteral("fileme"));
        QCOMPARE(shown, (QStringList{"Export… Ctrl+S", "Import… Ctrl+I", "Print… Ctrl+P"}));
    }

    // The Library exports the chosen equation, or the equations of the chosen subject.
    void theLibraryExportsWhatIsChosen()
    {
        auto *library = shell::openWindow<catalogue::LibraryWindow>(QStringLiteral("Library"));
        QVERIFY(library->chooseEntry(QStringLiteral("Ohm's law")));
        dialogs.file = file(QStringLiteral("ohm.csv"));
        library->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(library));
        // Ctrl+S in the Library exports the chosen entry, here as CSV by the file name.
        QTest::keyClick(library, Qt::Key_S, Qt::ControlModifier);
        // The entry as the Library holds it, read back from the file, with no title of its own.
        const exchange::ReadResult read = exchange::readCsv(readBytes(dialogs.file));
        QVERIFY2(read.ok(), qPrintable(read.error));
        const auto &entries = solve::Library::shared().entries();
        const auto ohm = std::find_if(entries.cbegin(), entries.cend(), [](const auto &e) {
            return e.name == QStringLiteral("Ohm's law");
        });
        // The entry read back has id 0 and the Library's fields, with the variables' stored line
        // breaks converted by fromStoredLineBreaks.
        QCOMPARE(read.entries, (exchange::Entries{{0, ohm->name, ohm->equation,
                                                   storage::fromStoredLineBreaks(ohm->variables),
                                                   ohm->description}}));

        auto *list = library->findChild<QTreeWidget *>(QStringLiteral("libList"));
        // The first top-level item is a subject. Exporting it writes one "name" per child
        // equation.
        QTreeWidgetItem *subject = list->topLevelItem(0);
        list->setCurrentItem(subject);
        dialogs.file = file(QStringLiteral("subject.json"));
        click(library, QStringLiteral("exportme"));
        const QByteArray json = readBytes(dialogs.file);
        QCOMPARE(json.count("\"name\""), subject->childCount());

        // A set: its equations. The sets' heading holds no equation of its own: nothing written.
        QTreeWidgetItem *sets = list->topLevelItem(list->topLevelItemCount() - 1);
        list->setCurrentItem(sets->child(0));
        dialogs.file = file(QStringLiteral("set.json"));
        click(library, QStringLiteral("exportme"));
        const exchange::ReadResult set = exchange::readJson(readBytes(dialogs.file));
        QVERIFY2(set.ok(), qPrintable(set.error));
        QCOMPARE(set.entries.size(), solve::EquationSets::shared().sets().at(0).equations.size());
        // The heading itself exports nothing: no file is written, and the data file is never
        // created.
        list->setCurrentItem(sets);
        dialogs.file = file(QStringLiteral("heading.json"));
        click(library, QStringLiteral("exportme"));
        QVERIFY(!QFile::exists(dialogs.file));
        QVERIFY(!QFile::exists(sandbox->dataFile()));
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "test_exchange_windows.moc"
