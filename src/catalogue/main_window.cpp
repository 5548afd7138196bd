/*
 * Builds and drives the main window: the side bar of title slots, the command strip with its keys,
 * and the display of one entry, with two hidden line edits holding the selected slot and the next
 * free slot as digit text. Loading reads the catalogue into m_records and captions each title from
 * it. Clicking a title reads that slot again from the file, caches it in m_records and shows it
 * through showEntry, which also updates an open Solve window. CatalogueNews signals keep the
 * window in step when the catalogue is reread or an entry is stored. The commands run their work
 * inside the silently, orShowMessage or orReportAndEnd wrappers.
 */
#include "catalogue/main_window.h"

#include "base/error.h"
#include "catalogue/catalogue_events.h"
#include "catalogue/delete_confirmation.h"
#include "catalogue/deletion.h"
#include "catalogue/solve_window.h"
#include "shell/accessibility.h"
#include "shell/artwork.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "shell/window_names.h"
#include "storage/number_text.h"
#include "storage/special_folder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>

#include <functional>

namespace catalogue {

using namespace shell;
using storage::EquationRecord;

namespace {

// Shown by Edit while the equation box is empty, and also handed to orShowMessage along with the
// editor's opening.
const QString kChooseToEdit = QStringLiteral("Choose an equation to edit");
// Shown by Solve when the equation box holds nothing but whitespace.
const QString kChooseToSolve = QStringLiteral(
    "Choose an equation to solve: click its title, or open the Library (Ctrl+L) for a ready one.");
// While the catalogue is empty: where a first entry comes from.
const QString kHint =
    QStringLiteral("Add an equation with New (Ctrl+N) or from the Library (Ctrl+L).");

// While several titles are chosen together.
const QString kChosen = QStringLiteral("%1 equations chosen; Solve (F9) solves them together");

// The commands on the title strip, left to right (twips inside the strip).
constexpr LabelButtonDesign kCommands[] = {
    // The keys of the commands, in the same order.
    {"newer", "New", {240, 180, 735, 255}, LabelLook::Command},
    {"Label3", "Edit", {1080, 180, 735, 255}, LabelLook::Command},
    {"deleteme", "Delete", {2040, 180, 735, 255}, LabelLook::Command},
    {"helpme", "Help", {3120, 180, 735, 255}, LabelLook::Command},
    {"aboutme", "About", {4200, 180, 735, 255}, LabelLook::Command},
    {"solveme", "Solve", {5160, 180, 735, 255}, LabelLook::Command, "Solve the shown equation"},
    {"libraryme",
     "Library",
     {6120, 180, 735, 255},
     LabelLook::Command,
     "Equations to solve or add, by subject"},
    {"closeme", "Close", {7080, 180, 735, 255}, LabelLook::Command},
    {"fileme", "...", {7860, 180, 255, 255}, LabelLook::Command, "Export, Import, Print"},
};
// One key per entry of kCommands, matched by index; an empty sequence (About and "...") means the
// command gets no key, and buildCommands skips it.
const QKeySequence kCommandKeys[] = {
    QKeySequence(Qt::CTRL | Qt::Key_N),
    QKeySequence(Qt::CTRL | Qt::Key_E),
    QKeySequence(Qt::Key_Delete),
    QKeySequence(Qt::Key_F1),
    QKeySequence(),
    QKeySequence(Qt::Key_F9),
    QKeySequence(Qt::CTRL | Qt::Key_L),
    QKeySequence(Qt::CTRL | Qt::Key_W),
    QKeySequence(),
};

// Keeps the two arrays the same length so that index i always pairs a command with its key; a new
// command needs an entry in both, and in buildCommands' actions.
static_assert(std::size(kCommandKeys) == std::size(kCommands));

} // namespace

Form1::Form1() : Window(QString::fromLatin1(WindowName::Main), Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Form1"));
    setAccessibleRole(this, QAccessible::Window);
    setAccessibleName(QStringLiteral("Vontrel"));
    setWindowIcon(Artwork::mainWindowIcon());
    buildDesign();
    centreOnScreen(this);
    CatalogueNews &news = CatalogueNews::instance();
    connect(&news, &CatalogueNews::catalogueRead, this, &Form1::showCatalogue);
    connect(&news, &CatalogueNews::entryStored, this, &Form1::entryStored);
    // A cancelled deletion reselects its slot as a plain click, which also drops any titles chosen
    // together; numbers outside 1..SlotCount are ignored, because titleLabel would raise an error
    // for them.
    connect(&news, &CatalogueNews::deletionCancelled, this, [this](int slot) {
        if (slot >= 1 && slot <= SlotCount)
            clickTitle(slot);
    });
}

// The side bar and the display are built before the tab chain below, because setTabOrder needs
// m_sideBar, m_bormula and m_ident1 to exist already.
void Form1::buildDesign()
{
    sizeWindow(this, 8175, 5415);
    setBackground(this, Palette::Cream);
    buildSideBar();
    auto *strip = new TitleStrip(this);
    place(strip, {0, 0, 8295, 495});
    buildCommands(strip);
    buildDisplay();
    new LineControl(this, QStringLiteral("Line3"), {8160, 240, 8160, 5400}, Palette::DarkTeal);
    new LineControl(this, QStringLiteral("Line2"), {8280, 5400, 1920, 5400}, Palette::DarkTeal);

    // The hidden state boxes lie below the window's bottom edge and are never seen. They take
    // the face the window shows anyway before their digits, so that no other face is prepared
    // for them when the program starts.
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    place(m_text2, {5400, 5640, 855, 285});
    m_box1 = new QLineEdit(this);
    m_box1->setObjectName(QStringLiteral("box1"));
    place(m_box1, {7200, 5640, 735, 285});
    // With no focus policy the hidden boxes are never reached by Tab, and hide() keeps them off
    // screen.
    for (QLineEdit *hidden : {m_text2, m_box1}) {
        hidden->setFont(dialogFont());
        hidden->setFocusPolicy(Qt::NoFocus);
        hidden->hide();
    }
    // "0" is the selection value for nothing selected, which selectedSlot parses to 0 and
    // deleteEntry tests by text; box1's "1" lasts until showCatalogue works out the real next free
    // slot.
    m_text2->setText(QStringLiteral("0"));
    m_box1->setText(QStringLiteral("1"));

    // Tab goes side-bar, the commands from left to right, the equation, the variables.
    QWidget *previous = m_sideBar;
    // Each command is looked up in the strip by its name from kCommands, so the Tab order follows
    // the array's left-to-right order.
    for (const LabelButtonDesign &c : kCommands) {
        QWidget *command = strip->findChild<QWidget *>(QString::fromLatin1(c.name));
        setTabOrder(previous, command);
        previous = command;
    }
    setTabOrder(previous, m_bormula);
    setTabOrder(m_bormula, m_ident1);
    // Focus starts on the side bar so that its keys, handled by sideBarKey, work at once.
    m_sideBar->setFocus();
}

void Form1::buildSideBar()
{
    m_sideBar = new QWidget(this);
    m_sideBar->setObjectName(QStringLiteral("Picture1"));
    place(m_sideBar, {0, 480, 2055, 5055});
    setBackground(m_sideBar, Palette::DarkTeal);
    m_sideBar->setFocusPolicy(Qt::StrongFocus);
    m_sideBar->setAccessibleName(QStringLiteral("Titles"));
    // Sends the side bar's focus and key events to Form1::eventFilter.
    m_sideBar->installEventFilter(this);
    new LineControl(m_sideBar, QStringLiteral("Line4"), {2040, 10, 0, 10}, Palette::Cream);
    // The labels are named lbl1, lbl2 and so on; titleLabel finds them by that name, so the names
    // must stay in this form.
    for (int n = 1; n <= SlotCount; ++n) {
        auto *title = new TitleLabel(m_sideBar, QStringLiteral("lbl%1").arg(n));
        // Each title lies 300 twips below the previous one, slot 3 at y = 900 for instance; slots
        // 6 and 7 are 15 twips narrower than the rest.
        place(title, {240, 300 * n, (n == 6 || n == 7) ? 1680 : 1695, 255});
        title->setFont(designFont(QStringLiteral("Arial"), 8.25));
        setTextColour(title, Palette::White);
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The modifiers held for the click decide in chooseTitle between a plain click, a Ctrl
        // toggle and a Shift range.
        connect(title, &ClickLabel::clicked, this,
                [this, n, title] { chooseTitle(n, title->clickModifiers()); });
    }
}

void Form1::buildCommands(QWidget *strip)
{
    // One action per command, in kCommands order; the static_assert below checks the count.
    const std::function<void()> actions[] = {
        [this] { newEntry(); },
        [this] { editEntry(); },
        [this] { deleteEntry(); },
        [] { silently([] { openWindow(QString::fromLatin1(WindowName::Help)); }); },
        [] { silently([] { openWindow(QString::fromLatin1(WindowName::About)); }); },
        [this] { solveShownEquation(); },
        [] { silently([] { openWindow(QString::fromLatin1(WindowName::Library)); }); },
        [this] { close(); },
        [this] { showFileMenu(); },
    };
    static_assert(std::size(kCommands) == std::size(actions));
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        ClickLabel *command = labelButton(strip, kCommands[i]);
        connect(command, &ClickLabel::clicked, this, actions[i]);
        if (kCommandKeys[i].isEmpty())
            continue;
        // The key is both attached to the command and bound window-wide by a QShortcut, whose
        // activation goes through the command's activate.
        command->setShortcut(kCommandKeys[i]);
        auto *key = new QShortcut(kCommandKeys[i], this);
        connect(key, &QShortcut::activated, command, &ClickLabel::activate);
    }
    buildFileCommands(strip);
}

void Form1::buildDisplay()
{
    m_nLbl = new QLabel(this);
    m_nLbl->setObjectName(QStringLiteral("nLbl"));
    place(m_nLbl, {3320, 720, 2895, 375});
    m_nLbl->setFont(designFont(QStringLiteral("Arial"), 11.25));
    m_nLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text, so that a name containing markup characters is shown as typed.
    m_nLbl->setTextFormat(Qt::PlainText);

    m_bormula = new QLineEdit(this);
    m_bormula->setObjectName(QStringLiteral("bormula"));
    m_bormula->setAccessibleName(QStringLiteral("Equation"));
    place(m_bormula, {2600, 1200, 4695, 450});
    m_bormula->setFont(designFont(QStringLiteral("Arial"), 12, Bold));
    m_bormula->setAlignment(Qt::AlignCenter);
    m_bormula->setToolTip(QStringLiteral("Copy and Paste"));
    acceptOneLineText(m_bormula);
    setBackground(m_bormula, Palette::PaleYellow);

    new LineControl(this, QStringLiteral("Line1"), {2840, 1800, 7060, 1800}, Palette::Grey);

    auto *frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("Label1"));
    place(frame, {2600, 2040, 4695, 2415});
    styleFrameLabel(frame);
    setBackground(frame, Palette::Cream);

    auto *heading = new QLabel(QStringLiteral("Variables:"), this);
    heading->setObjectName(QStringLiteral("Label2"));
    place(heading, {2720, 2160, 975, 255});
    heading->setFont(designFont(QStringLiteral("Arial"), 8.25, Underline));

    m_ident1 = new QPlainTextEdit(this);
    m_ident1->setObjectName(QStringLiteral("ident1"));
    // Tab leaves the variables box instead of inserting a tab, so the chain set in buildDesign
    // goes on.
    m_ident1->setTabChangesFocus(true);
    m_ident1->setAccessibleName(QStringLiteral("Variables"));
    place(m_ident1, {3680, 2400, 3375, 1815});
    m_ident1->setFrameStyle(QFrame::NoFrame);
    m_ident1->setFont(designFont(QStringLiteral("Arial"), 8.25));
    m_ident1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ident1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ident1->document()->setDocumentMargin(0);
    setBackground(m_ident1, Palette::Cream);
    // With no scroll bars, no document margin and a viewport that does not fill itself, the
    // variables read as plain text on the cream frame behind them.
    m_ident1->viewport()->setAutoFillBackground(false);

    m_desc = new QLabel(this);
    m_desc->setObjectName(QStringLiteral("desc"));
    place(m_desc, {2720, 4720, 3855, 255});
    m_desc->setFont(designFont(QStringLiteral("Arial"), 9.75));
    m_desc->setTextFormat(Qt::PlainText);

    m_hint = new QLabel(kHint, this);
    m_hint->setObjectName(QStringLiteral("hint"));
    place(m_hint, {2600, 780, 4695, 255});
    m_hint->setFont(designFont(QStringLiteral("Arial"), 8.25, Italic));
    m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(m_hint, Palette::DarkGrey);
    // Hidden until showHint finds the catalogue and the display both empty.
    m_hint->hide();
}

void Form1::showHint()
{
    // Empty only while every title caption is empty; the hint then also needs an empty equation
    // box and no shown name.
    bool empty = true;
    for (int n = 1; n <= SlotCount; ++n)
        empty = empty && titleLabel(n)->caption().isEmpty();
    const bool shown = empty && m_bormula->text().isEmpty() && m_name.isEmpty();
    m_hint->setVisible(shown);
    // A screen reader hears how many titles are chosen together as the choice changes.
    const QString chosen = m_chosen.isEmpty() ? QString() : kChosen.arg(m_chosen.size());
    // The side bar's description is the hint while it shows, else the count of titles chosen
    // together, else empty; it is set only when it changes.
    const QString description = shown ? kHint : chosen;
    if (m_sideBar->accessibleDescription() != description)
        m_sideBar->setAccessibleDescription(description);
}

void Form1::load()
{
    // The result is kept for ranFirstUseSetUp.
    m_ranSetUp = storage::EnsureDataFolder();
    showCatalogue(loadCatalogue());
}

void Form1::showCatalogue(const Catalogue &records)
{
    m_records = records;
    for (int n = 1; n <= SlotCount; ++n)
        titleLabel(n)->setCaption(m_records[static_cast<std::size_t>(n)].shownName());
    // The catalogue's one rule: the lowest slot that holds no text at all ("16": none).
    const int nextFree = firstFreeSlot(m_records);
    m_box1->setText(storage::wholeNumberText(nextFree == 0 ? SlotCount + 1 : nextFree));
    // Titles chosen together that another writer emptied meanwhile are chosen no more.
    if (!m_chosen.isEmpty()) {
        // Titles that no longer act are dropped from the choice; if fewer than two remain, nothing
        // is chosen together any more, and Text2 keeps its selection.
        m_chosen.removeIf([this](int n) { return !titleLabel(n)->acts(); });
        if (m_chosen.size() < 2)
            m_chosen.clear();
        markCurrentTitle();
    }
    showHint();
}

// Parses the leading digits of Text2, so "0" gives 0, meaning no selection.
int Form1::selectedSlot() const { return storage::leadingWholeNumber(m_text2->text()); }

const EquationRecord &Form1::record(int n) const
{
    // n is clamped into 0..SlotCount, so at() never throws: -3 reads record 0, which is the unused
    // one, and 20 reads record SlotCount.
    return m_records.at(static_cast<std::size_t>(std::clamp(n, 0, SlotCount)));
}

void Form1::entryStored(int slot, const EquationRecord &record)
{
    m_records[static_cast<std::size_t>(slot)] = record;
    // The catalogue is shown first so that the new title and the next free slot are already
    // current when the display and the selection follow.
    showCatalogue(m_records);
    showEntry(record.shownName(), record.shownEquation(), record.shownVariables(),
              record.shownDescription());
    m_text2->setText(storage::wholeNumberText(slot));
    m_chosen.clear();
    m_anchor = slot;
    // The stored slot becomes the only selection and the anchor for Shift ranges; a cursor of 0
    // puts the keyboard frame on it.
    m_cursor = 0;
    markCurrentTitle();
}

TitleLabel *Form1::titleLabel(int n) const
{
    auto *label = findChild<TitleLabel *>(QStringLiteral("lbl%1").arg(n));
    // Every caller with n outside 1..SlotCount would raise this error, so callers check the range
    // first.
    if (!label)
        throw base::Error(base::ErrorNumber::ControlArrayElementMissing, QStringLiteral("Form1"),
                          QStringLiteral("Control array element '%1' doesn't exist").arg(n));
    return label;
}

void Form1::showEntry(const QString &name, const QString &equation, const QString &variables,
                      const QString &description)
{
    // m_name keeps the whole name while showFitted fits it into nLbl.
    m_name = name;
    showFitted(m_nLbl, name);
    m_bormula->setText(equation);
    m_bormula->setCursorPosition(0); // a long equation shows its beginning
    // An open Solve window follows what the main window shows.
    if (auto *solver = findWindow<SolveWindow>(QString::fromLatin1(WindowName::Solve)))
        solver->showEquation(name, equation, variables);
    m_ident1->setPlainText(variables);
    m_desc->setText(description);
    // The hint depends on the display being empty, so it is worked out again after every change.
    showHint();
}

// The shown values come from the controls, so they include typing that has not been saved.
QString Form1::shownName() const { return m_name; }
QString Form1::shownEquation() const { return m_bormula->text(); }
QString Form1::shownVariables() const { return plainTextOf(m_ident1); }
QString Form1::shownDescription() const { return m_desc->text(); }

void Form1::clickTitle(int n)
{
    // A plain click ends any choice of several titles; n becomes the anchor for a later Shift
    // range, and a cursor of 0 returns the keyboard frame to the selected title.
    m_chosen.clear();
    m_anchor = n;
    m_cursor = 0;
    showSlot(n);
}

void Form1::showSlot(int n)
{
    orReportAndEnd([&] {
        // Text2 is written before the read, so if readEntry throws, Text2 already names n.
        m_text2->setText(storage::wholeNumberText(n));
        EquationRecord &record = m_records[static_cast<std::size_t>(n)];
        // The slot is read from the data file again and cached, and its caption is refreshed, so a
        // change made by another copy of the program shows up on a click.
        record = readEntry(n);
        titleLabel(n)->setCaption(record.shownName());
        showEntry(record.shownName(), record.shownEquation(), record.shownVariables(),
                  record.shownDescription());
        markCurrentTitle();
    });
}

void Form1::solveShownEquation()
{
    // With titles chosen together, Solve opens them all through solveChosen.
    if (!m_chosen.isEmpty()) {
        solveChosen();
        return;
    }
    // The equation as it is shown, typing included: an entry can be tried before it is saved.
    if (m_bormula->text().trimmed().isEmpty()) {
        showMessage(kChooseToSolve);
        return;
    }
    silently([&] { SolveWindow::openWith(this, shownName(), shownEquation(), shownVariables()); });
}

void Form1::newEntry()
{
    silently([&] {
        // The fullness check loads the catalogue from the file rather than using m_records, so
        // entries written by another copy of the program count.
        if (newIsRefused(loadCatalogue())) {
            showMessage(fullMessage());
            return;
        }
        openWindow(QString::fromLatin1(WindowName::Editor));
    });
}

void Form1::editEntry()
{
    // Unlike Solve, the test does not trim, so an equation of spaces alone still opens the editor.
    if (m_bormula->text().isEmpty()) {
        showMessage(kChooseToEdit);
        return;
    }
    orShowMessage(kChooseToEdit, [&] {
        EntryEditor *editor = entryEditor(true);
        if (!editor)
            throw base::Error(base::ErrorNumber::ObjectUnloaded, QStringLiteral("Form1"),
                              QStringLiteral("The editor could not be opened"));
        // The editor gets the slot from Text2 and its cached record, together with the texts as
        // shown, typing included.
        const int slot = selectedSlot();
        editor->editEntry(slot, record(slot), shownName(), shownEquation(), shownVariables(),
                          shownDescription());
    });
}

void Form1::deleteEntry()
{
    silently([&] {
        // With nothing selected, Delete does nothing.
        if (m_text2->text() == QLatin1String("0"))
            return;
        // The compaction is built before the confirmation window opens and is handed to it; the
        // main window closes even when that window did not open.
        const Compaction compaction = buildCompactedCatalogue(
            storage::DataFilePath(), storage::ScratchFilePath(), selectedSlot());
        auto *question = openWindow<Form3>(QString::fromLatin1(WindowName::DeleteConfirmation));
        if (question)
            question->setCompaction(compaction);
        close();
    });
}

} // namespace catalogue
