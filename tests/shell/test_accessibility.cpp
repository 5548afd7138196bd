// What a screen reader is told: every control's role, name, state and key, window by window, and
// that pressing through the accessible action changes the data file exactly as the click does.
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace testsupport;

namespace {

// A null object gives a null interface without any query, so a control that was not found shows up
// as a failed check on the interface in the callers.
QAccessibleInterface *accessible(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Works the control through its accessibility action alone, never a mouse click. A failed QVERIFY
// here returns from this helper only: the test is marked failed, but the caller goes on. settle()
// follows the action so that the caller's next check comes after it.
void press(QWidget *control)
{
    QAccessibleInterface *iface = accessible(control);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
}

// Replaces the whole content: the range runs from 0 to characterCount. For example, a box holding
// "abc" has a count of 3, so replaceText(0, 3, "Speed") leaves exactly "Speed" with nothing of the
// old text.
void setText(QWidget *box, const QString &text)
{
    QAccessibleInterface *iface = accessible(box);
    QVERIFY(iface && iface->editableTextInterface());
    iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
}

// Form3, the deletion question, cannot be opened by name. It appears only from the main window,
// after the first title (lbl1) is selected and Delete is clicked. That is why it is looked up
// afterwards, while every other window opens directly.
QWidget *openByName(const QString &window)
{
    if (window == QLatin1String("Form3")) {
        shell::openWindow(QStringLiteral("Form1"));
        click(shell::findWindow(QStringLiteral("Form1")), "lbl1");
        click(shell::findWindow(QStringLiteral("Form1")), "deleteme");
        settle();
        return shell::findWindow(window);
    }
    return shell::openWindow(window);
}

} // namespace

// Each test function, and each data row, runs between init and cleanup, so no test sees another's
// data file or windows.
class TestAccessibility : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    // The sandbox is rebuilt for every test and row, together with an Elvane folder that holds a
    // resource subfolder and an empty a.qzd file.
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        // Two rows mean the slot lbl2 is titled "Name 2" and lbl3 stays an empty slot. The rows
        // for those slots in the data table rely on this.
        sandbox->writeCatalogue(numberedRows(2));
        QDir().mkpath(sandbox->localAppData() + QStringLiteral("/Elvane/resource"));
        QFile listed(sandbox->localAppData() + QStringLiteral("/Elvane/a.qzd"));
        QVERIFY(listed.open(QIODevice::WriteOnly));
    }
    // Dropping the sandbox here ends the test's files before the next init creates fresh ones.
    void cleanup() { sandbox.reset(); }

    // Each row names a window, a control in it by object name, and what its accessible interface
    // must report: role, name, whether it offers a press action, and that action's key.
    void everyControlTellsWhatItIs_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control"); // empty: the window itself
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("presses");
        QTest::addColumn<QString>("key");
        const int button = QAccessible::Button;
        // The key defaults to empty, which means no key binding at all, as for About.
        auto row = [](const char *tag, const char *window, const char *control, int role,
                      const QString &name, bool presses, const char *key = "") {
            QTest::newRow(tag) << QString::fromLatin1(window) << QString::fromLatin1(control)
                               << role << name << presses << QString::fromLatin1(key);
        };
        row("main window", "Form1", "", QAccessible::Window, "Vontrel", false);
        row("New", "Form1", "newer", button, "New", true, "Ctrl+N");
        row("Edit", "Form1", "Label3", button, "Edit", true, "Ctrl+E");
        row("Delete", "Form1", "deleteme", button, "Delete", true, "Del");
        row("Help", "Form1", "helpme", button, "Help", true, "F1");
        row("About", "Form1", "aboutme", button, "About", true);
        row("Solve", "Form1", "solveme", button, "Solve", true, "F9");
        row("Library", "Form1", "libraryme", button, "Library", true, "Ctrl+L");
        row("Close", "Form1", "closeme", button, "Close", true, "Ctrl+W");
        row("Export, Import, Print", "Form1", "fileme", button, "Export, Import, Print", true);
        row("a titled slot", "Form1", "lbl2", button, "Name 2", true);
        // With only two rows, lbl3 holds no entry. It is static text with an empty name and cannot
        // be pressed.
        row("an empty slot", "Form1", "lbl3", QAccessible::StaticText, "", false);
        row("equation box", "Form1", "bormula", QAccessible::EditableText, "Equation", false);
        row("variables box", "Form1", "ident1", QAccessible::EditableText, "Variables", false);
        row("editor", "Form2", "", QAccessible::Dialog, "Add equation", false);
        row("name box", "Form2", "Text1", QAccessible::EditableText, "Name your equation", false);
        row("equation in the editor", "Form2", "Text2", QAccessible::EditableText, "Enter equation",
            false);
        row("variables in the editor", "Form2", "Text3", QAccessible::EditableText,
            "Define variables", false);
        row("description", "Form2", "Text6", QAccessible::EditableText, "Describe your equation",
            false);
        row("Retrieve", "Form2", "retrieve", button, "Retrieve", true, "Alt+R");
        row("a Retrieve choice", "Form2", "get2", QAccessible::MenuItem, "Elvane ZR", true);
        row("Continue", "Form2", "cont1", button, "Continue", true, "Ctrl+Return");
        row("Cancel", "Form2", "closeme", button, "Cancel", true);
        // Form3 comes from openByName's path through the main window, so these three rows also
        // exercise the delete flow up to the question.
        row("deletion question", "Form3", "", QAccessible::AlertMessage,
            "Are you sure you want to delete this record?", false);
        row("its Delete", "Form3", "Label1", button, "Delete", true);
        row("its Cancel", "Form3", "Label2", button, "Cancel", true);
        row("file list", "Form4", "File1", QAccessible::List, "Choose a file", false);
        row("an answer box", "Form4", "Text3", QAccessible::EditableText, "Answer 3", false);
        row("import Cancel", "Form4", "cancelout", button, "Cancel", true);
        row("Help's Close", "Help1", "closeme", button, "Close", true);
        row("Help's picture", "Help1", "Image1", QAccessible::Graphic,
            "The main window, its parts named", false);
        row("the maker's address", "frmAbout", "Label5", QAccessible::Link, "www.plenwick.com",
            true);
        row("About's close picture", "frmAbout", "Image2", button, "Close", true);
        row("Solve window", "Solve", "", QAccessible::Dialog, "Solve", false);
        row("Solve's Solve", "Solve", "solve", button, "Solve", true);
        row("Solve's Take", "Solve", "take", button, "Take", true);
        row("Solve's solutions", "Solve", "solutions", QAccessible::List, "Solutions", false);
        row("Solve's unit selector", "Solve", "unit", QAccessible::ComboBox, "Show in unit", true);
        row("Solve's Close", "Solve", "closeme", button, "Close", true);
        row("Library's Close", "Library", "closeme", button, "Close", true);
        row("Library's Export", "Library", "exportme", button, "Export", true, "Ctrl+S");
        row("Solve together", "SolveSet", "", QAccessible::Dialog, "Solve together", false);
        row("Solve together's Solve", "SolveSet", "solveButton", button, "Solve", true);
        row("Solve together's Take", "SolveSet", "takeButton", button, "Take", true);
        row("Solve together's solutions", "SolveSet", "solutions", QAccessible::List, "Solutions",
            false);
        row("Solve together's Close", "SolveSet", "closeButton", button, "Close", true);
        row("quick start's Continue", "Start", "cont2", button, "Continue", true);
        row("quick start's heading", "Start", "Label1", QAccessible::StaticText,
            "Information for first time users.", false);
    }
    void everyControlTellsWhatItIs()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, presses);
        QFETCH(QString, key);
        QWidget *w = openByName(window);
        QVERIFY2(w, qPrintable(window));
        // An empty control column means the window itself is checked.
        QWidget *target = control.isEmpty() ? w : child(w, control);
        QVERIFY2(target, qPrintable(control));
        QAccessibleInterface *iface = accessible(target);
        QVERIFY(iface);
        QCOMPARE(static_cast<int>(iface->role()), role);
        // An empty expected name is compared only for static text, which is the empty slot's case.
        // Any other row with an empty name would skip the name check.
        if (!name.isEmpty() || role == QAccessible::StaticText)
            QCOMPARE(iface->text(QAccessible::Name), name);
        // A control with no action interface counts as offering no actions, so rows with presses
        // set to false pass without one.
        const QStringList actions =
            iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), presses);
        if (presses) {
            // An empty key expects no bindings at all, not a list holding one empty string.
            QCOMPARE(iface->actionInterface()->keyBindingsForAction(
                         QAccessibleActionInterface::pressAction()),
                     key.isEmpty() ? QStringList() : QStringList{key});
            // Titles take their keys through the side-bar, the choices through their menu.
            if (!control.startsWith(QLatin1String("get")) &&
                !control.startsWith(QLatin1String("lbl")))
                QVERIFY(iface->state().focusable);
        }
    }

    void selectedTitleAndHiddenBoxes()
    {
        QWidget *main = shell::openWindow(QStringLiteral("Form1"));
        // Pressing lbl2 must select it and leave lbl1 unselected, so only one title is selected at
        // a time.
        QVERIFY(!accessible(child(main, "lbl2"))->state().selected);
        press(child(main, "lbl2"));
        QVERIFY(accessible(child(main, "lbl2"))->state().selected);
        QVERIFY(!accessible(child(main, "lbl1"))->state().selected);
        // Text2 and box1 exist on the main window but are reported invisible to the screen reader.
        for (const char *hidden : {"Text2", "box1"})
            QVERIFY(accessible(child(main, QString::fromLatin1(hidden)))->state().invisible);
        // The editor's name follows its mode.
        press(child(main, "Label3"));
        // Label3 is the Edit button, so the editor is named "Edit equation" here, where New gives
        // "Add equation".
        QCOMPARE(accessible(shell::findWindow(QStringLiteral("Form2")))->text(QAccessible::Name),
                 QStringLiteral("Edit equation"));
    }

    // Adding and deleting by accessible actions alone writes what clicks write.
    void pressingActsAsTheClickDoes()
    {
        QWidget *main = shell::openWindow(QStringLiteral("Form1"));
        press(child(main, "newer"));
        QWidget *editor = shell::findWindow(QStringLiteral("Form2"));
        QVERIFY(editor);
        // The fields are name, equation, variables and description, in the order they are typed
        // into Text1, Text2, Text3 and Text6 below.
        const Row entry{"Speed", "v = d/t", "d = distance\nt = time", "uniform motion"};
        setText(child(editor, "Text1"), entry.name);
        setText(child(editor, "Text2"), entry.equation);
        setText(child(editor, "Text3"), entry.variables);
        setText(child(editor, "Text6"), entry.description);
        press(child(editor, "cont1"));
        // Continue must close the editor before the file is compared.
        QVERIFY(!shell::findWindow(QStringLiteral("Form2")));
        // The expected file is the two numbered rows with the new entry appended last, compared
        // byte for byte through catalogueBytes.
        std::vector<Row> rows = numberedRows(2);
        rows.push_back(entry);
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows));

        // Select the first row, ask to delete it, then confirm with the question's Delete
        // (Label1).
        press(child(main, "lbl1"));
        press(child(main, "deleteme"));
        QWidget *question = shell::findWindow(QStringLiteral("Form3"));
        QVERIFY(question);
        press(child(question, "Label1"));
        // Removing the first row leaves Name 2 and then Speed, so the entry moves up into the
        // second slot.
        rows.erase(rows.begin());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows));
        // The main window is looked up again rather than reusing the earlier pointer before its
        // second slot is checked.
        main = shell::findWindow(QStringLiteral("Form1"));
        QCOMPARE(accessible(child(main, "lbl2"))->text(QAccessible::Name), QStringLiteral("Speed"));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
