/*
 * Lists the shared library's equations, either by subject or by search rank, with the matching
 * equation sets under a heading of their own, and shows the chosen one on the right. Each item
 * stores a library index in EntryRole (NoEntry for headings and sets), and a set item also stores
 * a set index in SetRole; chosenEntry and chosenSet read these back, and every command starts from
 * them. load must run before search does anything: it binds the shared library and sets and builds
 * two searchers. Solve, Add and Export hand on to SetWindow or SolveWindow, the entry editor or
 * importEntries, and exportEntries, each one run through silently.
 */
#include "catalogue/library_window.h"

#include "catalogue/catalogue_events.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange_dialogs.h"
#include "catalogue/set_window.h"
#include "catalogue/solve_window.h"
#include "exchange/import_plan.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "shell/window_names.h"
#include "solve/equation_sets.h"
#include "solve/library.h"
#include "solve/library_search.h"
#include "storage/fixed_text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace catalogue {

using namespace shell;

namespace {

const QString kEditUnderWay =
    QStringLiteral("An equation is being edited. Continue or cancel that edit first.");
const QString kFound = QStringLiteral("%1 of %2 equations");
const QString kReplaceTyping =
    QStringLiteral("The Add dialog holds an entry you have begun. Put \"%1\" in its place?");

// EntryRole holds an index into the library's entries, or NoEntry. SetRole is stored only on set
// items, so its validity alone marks a set.
constexpr int EntryRole = Qt::UserRole;
constexpr int SetRole = Qt::UserRole + 1;
// -1 can never be an index into the entries, so it marks headings and sets.
constexpr int NoEntry = -1;

const QString kSetsHeading = QStringLiteral("Sets of equations (%1)");
const QString kSetEquations = QStringLiteral("%1 equations, solved together");
const QString kAdded = QStringLiteral("Added to the catalogue: %1.");
const QString kAlreadyThere = QStringLiteral("Already in the catalogue: %1.");
// Filled with the count of equations not held, the number of free titles, and "title" or "titles".
const QString kNoRoom = QStringLiteral(
    "The set has %1 equations the catalogue does not hold and the catalogue has %2 free %3: "
    "nothing was added. Delete entries to make room.");

// The window's design, in twips.
constexpr int Width = 9000;
constexpr int Height = 6240;
// The title strip spans the whole width of the window.
constexpr TwipsRect kStrip{0, 0, Width, 375};
constexpr TwipsRect kTitle{120, 75, 3000, 255};
constexpr TwipsRect kSearchCaption{240, 615, 855, 300};
constexpr TwipsRect kSearch{1095, 555, 3405, 375};
constexpr TwipsRect kList{240, 1020, 4260, 4560};
constexpr TwipsRect kFoundPlace{240, 5700, 3045, 255};

// The chosen equation, on the right: each text with the font it is shown in.
struct ShownDesign
{
    // The object name given to the label.
    const char *name;
    TwipsRect place;
    double points;
    int style;
};
// The right-hand column starts at x 4740 and is 4020 wide, ending at 8760, inside the window's
// 9000.
constexpr ShownDesign kShownName{"libName", {4740, 555, 4020, 480}, 11.25, Bold};
constexpr ShownDesign kShownEquation{"libEquation", {4740, 1080, 4020, 420}, 12, Plain};
constexpr ShownDesign kShownVariables{"libVariables", {4740, 1875, 4020, 2100}, 9.75, Plain};
constexpr ShownDesign kShownDescription{"libDescription", {4740, 4350, 4020, 600}, 9.75, Plain};

struct CaptionDesign
{
    const char *name;
    const char *text;
    TwipsRect place;
};
// The Variables caption is found again by its object name later, and showSet retitles it
// "Equations" for a set.
constexpr CaptionDesign kCaptions[] = {
    {"libVariablesCaption", "Variables", {4740, 1620, 4020, 255}},
    {"libDescriptionCaption", "Description", {4740, 4095, 4020, 255}},
};

// The command row sits at y 5640. Export, at 3405 plus 1095, ends at 4500, the right edge of the
// list (240 plus 4260), so it stands under the list, while the others stand under the right-hand
// column.
constexpr LabelButtonDesign kSolve{
    "solveme", "Solve", {4740, 5640, 1095, 345}, LabelLook::Button, "Solve this equation"};
constexpr LabelButtonDesign kAdd{"addme",
                                 "Add to catalogue",
                                 {5955, 5640, 1695, 345},
                                 LabelLook::Button,
                                 "Add this equation to your catalogue"};
constexpr LabelButtonDesign kExport{"exportme",
                                    "Export...",
                                    {3405, 5640, 1095, 345},
                                    LabelLook::Button,
                                    "Export the chosen equation, or the chosen subject's"};
constexpr LabelButtonDesign kClose{
    "closeme", "Close", {7770, 5640, 990, 345}, LabelLook::Button, "Close the Library"};

// Each shown text starts empty, in Arial at its design size and style.
QLabel *shownText(QWidget *parent, const ShownDesign &d)
{
    QLabel *label = designLabel(parent, QString::fromLatin1(d.name), QString(), d.place,
                                designFont(QStringLiteral("Arial"), d.points, d.style));
    // The library's texts are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A key that acts on a label-button from anywhere in the window, reported as its shortcut.
void addKey(QWidget *window, ClickLabel *button, const QKeySequence &keys)
{
    // setShortcut only records the keys on the button; the QShortcut, owned by the window, is what
    // makes them act from any of its widgets.
    button->setShortcut(keys);
    QObject::connect(new QShortcut(keys, window), &QShortcut::activated, button,
                     &ClickLabel::activate);
}

} // namespace

// A frameless tool window; it is centred only after buildDesign, once its size is set.
LibraryWindow::LibraryWindow()
    : Window(QString::fromLatin1(WindowName::Library), Qt::Tool | Qt::FramelessWindowHint)
{
    setAccessibleName(QStringLiteral("Library"));
    buildDesign();
    centreOnScreen(this);
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::buildDesign()
{
    sizeWindow(this, Width, Height);
    setBackground(this, Palette::LightGrey);

    auto *strip = new TitleStrip(this, true);
    place(strip, kStrip);
    // On the strip and transparent to the mouse, so that the window is dragged by its title too.
    QLabel *title = designLabel(strip, QStringLiteral("libTitle"), QStringLiteral("Library"),
                                kTitle, designFont(QStringLiteral("Arial"), 9.75, Bold));
    setTextColour(title, Palette::White);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QFont arial = designFont(QStringLiteral("Arial"), 9.75);
    const QFont caption = designFont(QStringLiteral("Arial"), 8.25, Italic);
    designLabel(this, QStringLiteral("libSearchCaption"), QStringLiteral("Search:"), kSearchCaption,
                arial);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("libSearch"));
    m_search->setAccessibleName(QStringLiteral("Search the library"));
    m_search->setPlaceholderText(QStringLiteral("name, equation, meaning or unit"));
    m_search->setClearButtonEnabled(true);
    place(m_search, kSearch);
    acceptOneLineText(m_search);
    setVisibleEditBorder(m_search);
    // The filter catches Down in the search box; see eventFilter.
    m_search->installEventFilter(this);
    // Each change to the text runs the search again and rebuilds the whole list.
    connect(m_search, &QLineEdit::textChanged, this, &LibraryWindow::search);
    // Enter takes the user from the search to the equations it found.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        chooseFirstShown();
        m_list->setFocus();
    });

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("libList"));
    m_list->setAccessibleName(QStringLiteral("Equations by subject"));
    m_list->setHeaderHidden(true);
    m_list->setColumnCount(1);
    m_list->setFont(arial);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    place(m_list, kList);
    // Every change of the current item refreshes the right-hand panel and the enabled state of the
    // commands.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &LibraryWindow::showChosen);
    // Enter or a double click on an equation or a set solves it.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Subject headings and the sets heading carry neither role, so activating them does
        // nothing.
        if (item->data(0, EntryRole).toInt() != NoEntry || item->data(0, SetRole).isValid())
            solveChosen();
    });

    m_found = designLabel(this, QStringLiteral("libFound"), QString(), kFoundPlace, caption);

    m_name = shownText(this, kShownName);
    m_equation = shownText(this, kShownEquation);
    m_variables = shownText(this, kShownVariables);
    m_description = shownText(this, kShownDescription);
    for (const CaptionDesign &d : kCaptions)
        setTextColour(designLabel(this, QString::fromLatin1(d.name), QString::fromLatin1(d.text),
                                  d.place, caption),
                      Palette::DarkGrey);
    // The loop above keeps no pointer to the caption, so it is looked up by its object name.
    m_variablesCaption = findChild<QLabel *>(QStringLiteral("libVariablesCaption"));
    buildCommands();
}

void LibraryWindow::buildCommands()
{
    m_solve = labelButton(this, kSolve);
    m_add = labelButton(this, kAdd);
    ClickLabel *closeme = labelButton(this, kClose);
    connect(m_solve, &ClickLabel::clicked, this, &LibraryWindow::solveChosen);
    connect(m_add, &ClickLabel::clicked, this, &LibraryWindow::addChosen);
    m_export = labelButton(this, kExport);
    m_export->setAccessibleName(QStringLiteral("Export"));
    connect(m_export, &ClickLabel::clicked, this, &LibraryWindow::exportChosen);
    // Ctrl+S exports, F9 solves and Ctrl+N adds, each from anywhere in the window.
    addKey(this, m_export, QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(closeme, &ClickLabel::clicked, this, &QWidget::close);
    addKey(this, m_solve, QKeySequence(Qt::Key_F9));
    addKey(this, m_add, QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // The standard Find keys put the focus in the search box and select its text, so that typing
    // replaces it.
    connect(new QShortcut(QKeySequence(QKeySequence::Find), this), &QShortcut::activated, m_search,
            [this] {
                m_search->setFocus();
                m_search->selectAll();
            });

    setTabOrder(m_search, m_list);
    setTabOrder(m_list, m_export);
    setTabOrder(m_export, m_solve);
    setTabOrder(m_solve, m_add);
    setTabOrder(m_add, closeme);
    m_search->setFocus();
}

// Must be called before the list shows anything. Every set's equations are flattened into one list
// for a second searcher, with the set's name and description put before each equation's own, so
// that a search for a set's name finds its equations. m_setOfEquation runs parallel to that list
// and maps each equation to its set: set 0 with 2 equations and set 1 with 3 give [0,0,1,1,1]. The
// list is then filled for the current search text.
void LibraryWindow::load()
{
    m_library = &solve::Library::shared();
    m_finder = std::make_unique<solve::LibrarySearch>(*m_library);
    m_sets = &solve::EquationSets::shared();
    QList<solve::LibraryEntry> equations;
    for (qsizetype i = 0; i < m_sets->sets().size(); ++i) {
        const solve::EquationSetEntry &set = m_sets->sets().at(i);
        for (solve::LibraryEntry e : set.equations) {
            e.name = set.name + u'\n' + e.name;
            e.description = set.description + u'\n' + e.description;
            equations << e;
            m_setOfEquation << i;
        }
    }
    m_setFinder = std::make_unique<solve::LibrarySearch>(equations);
    search(m_search->text());
}

// The item goes under `parent`, or to the top level when `parent` is null. It stores the library
// index and shows the equation as its tooltip.
QTreeWidgetItem *LibraryWindow::listEntry(QTreeWidgetItem *parent, qsizetype index)
{
    const solve::LibraryEntry &entry = m_library->entries().at(index);
    auto *item = parent ? new QTreeWidgetItem(parent, {entry.name})
                        : new QTreeWidgetItem(m_list, {entry.name});
    item->setData(0, EntryRole, static_cast<int>(index));
    item->setToolTip(0, plainToolTip(entry.equation));
    return item;
}

// Does nothing before load. With empty text, every subject gets a bold heading, even one under
// which no entry is found, and each entry goes under its subject; an entry whose subject is
// missing from subjects() gets nullptr from value() and goes to the top level. With search text,
// the found entries are listed flat, with the subject in front of the equation in their tooltips.
// The sets follow in both cases.
void LibraryWindow::search(const QString &text)
{
    if (!m_library)
        return;
    const QList<qsizetype> found = m_finder->find(text);
    m_list->clear();
    if (text.trimmed().isEmpty()) {
        // Everything, by subject.
        QFont bold = m_list->font();
        bold.setBold(true);
        QHash<QString, QTreeWidgetItem *> headings;
        for (const QString &subject : m_library->subjects()) {
            auto *heading = new QTreeWidgetItem(m_list, {subject});
            heading->setData(0, EntryRole, NoEntry);
            heading->setFont(0, bold);
            headings.insert(subject, heading);
        }
        for (const qsizetype i : found)
            listEntry(headings.value(m_library->entries().at(i).subject), i);
        m_list->expandAll();
    } else {
        // What the search found, best first.
        for (const qsizetype i : found)
            listEntry(nullptr, i)
                ->setToolTip(0, plainToolTip(m_library->entries().at(i).subject +
                                             QStringLiteral(": ") +
                                             m_library->entries().at(i).equation));
    }
    // Counts library equations only, not sets: for example "3 of 50 equations".
    m_found->setText(kFound.arg(found.size()).arg(m_library->entries().size()));
    listSets(text);
    // The best found is chosen, for Enter or Down to take the user to it.
    chooseFirstShown();
}

// The iterator walks the items in the order they are shown, headings before their children, so the
// first equation under the first subject, or the best one found, is chosen before any set.
void LibraryWindow::chooseFirstShown()
{
    // An equation where one is found, else a set: the equations stand first.
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        if ((*it)->data(0, EntryRole).toInt() != NoEntry || (*it)->data(0, SetRole).isValid()) {
            m_list->setCurrentItem(*it);
            return;
        }
    }
    m_list->setCurrentItem(nullptr);
    // When nothing was current, as after clear, setting null again emits no currentItemChanged, so
    // the panel is refreshed here.
    showChosen();
}

// A hidden item, a heading or a set item all give nullptr.
const solve::LibraryEntry *LibraryWindow::chosenEntry() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!m_library || !item || item->isHidden())
        return nullptr;
    const int index = item->data(0, EntryRole).toInt();
    return index == NoEntry ? nullptr : &m_library->entries().at(index);
}

// An exact match anywhere in the tree, passing over hidden items, headings and sets; a subject
// heading with the same name is never chosen. Returns false when no listed equation has that name.
bool LibraryWindow::chooseEntry(const QString &name)
{
    const QList<QTreeWidgetItem *> found =
        m_list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    const auto listed = std::find_if(found.begin(), found.end(), [](const QTreeWidgetItem *item) {
        return !item->isHidden() && item->data(0, EntryRole).toInt() != NoEntry;
    });
    if (listed == found.end())
        return false;
    m_list->setCurrentItem(*listed);
    return true;
}

// The searcher returns indices of flattened equations; each is mapped to its set and kept once, in
// order of first hit. Hits [3,0,4] with the map [0,0,1,1,1] give the sets [1,0]. Nothing is added
// when no set matches.
void LibraryWindow::listSets(const QString &text)
{
    // The sets after the equations, under a heading of their own, best found first.
    QList<qsizetype> found;
    for (const qsizetype i : m_setFinder->find(text))
        if (!found.contains(m_setOfEquation.at(i)))
            found << m_setOfEquation.at(i);
    if (found.isEmpty())
        return;
    auto *heading = new QTreeWidgetItem(m_list, {kSetsHeading.arg(found.size())});
    heading->setData(0, EntryRole, NoEntry);
    QFont bold = m_list->font();
    bold.setBold(true);
    heading->setFont(0, bold);
    for (const qsizetype s : found) {
        const solve::EquationSetEntry &set = m_sets->sets().at(s);
        auto *item = new QTreeWidgetItem(heading, {set.name});
        item->setData(0, EntryRole, NoEntry);
        // NoEntry in EntryRole keeps set items out of chosenEntry and shownCount.
        item->setData(0, SetRole, static_cast<int>(s));
        QStringList equations;
        for (const solve::LibraryEntry &e : set.equations)
            equations << e.equation;
        item->setToolTip(0, plainToolTip(set.subject + QStringLiteral(": ") +
                                         equations.join(QStringLiteral("; "))));
    }
    heading->setExpanded(true);
}

const solve::EquationSetEntry *LibraryWindow::chosenSet() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!m_sets || !item || item->isHidden() || !item->data(0, SetRole).isValid())
        return nullptr;
    // Set items store their set's index, so this is the chosen set.
    return &m_sets->sets().at(item->data(0, SetRole).toInt());
}

// Compares the shown name of set items only; the sets heading has no SetRole and is never matched.
bool LibraryWindow::chooseSet(const QString &name)
{
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        if ((*it)->data(0, SetRole).isValid() && (*it)->text(0) == name) {
            m_list->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// Counts the items that carry SetRole, the headings excepted.
int LibraryWindow::shownSetCount() const
{
    int shown = 0;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        shown += (*it)->data(0, SetRole).isValid() ? 1 : 0;
    return shown;
}

// Down in the search box chooses the first shown item when nothing is chosen and moves the focus
// to the list; returning true keeps the key from the line edit. Every other event goes to Window.
bool LibraryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search box goes on into the list it filters.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        if (!chosenEntry() && !chosenSet())
            chooseFirstShown();
        m_list->setFocus();
        return true;
    }
    return Window::eventFilter(watched, event);
}

// Counts equation items only; headings and set items carry NoEntry.
int LibraryWindow::shownCount() const
{
    int shown = 0;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        shown += (*it)->data(0, EntryRole).toInt() == NoEntry ? 0 : 1;
    return shown;
}

// Solve and Add need an equation or a set. Export is also enabled for any visible heading, where
// exportChosen collects the heading's equations. The tooltips and accessible descriptions switch
// to their set wording when a set is chosen. With nothing chosen, every shown text is emptied.
void LibraryWindow::showChosen()
{
    const solve::LibraryEntry *entry = chosenEntry();
    const solve::EquationSetEntry *set = chosenSet();
    m_solve->setEnabled(entry != nullptr || set != nullptr);
    m_add->setEnabled(entry != nullptr || set != nullptr);
    const QTreeWidgetItem *item = m_list->currentItem();
    m_export->setEnabled(entry != nullptr || (item && !item->isHidden()));
    const QString solveHelp = set ? QStringLiteral("Solve these equations together")
                                  : QString::fromLatin1(kSolve.toolTip);
    const QString addHelp = set ? QStringLiteral("Add the equations of this set to your catalogue")
                                : QString::fromLatin1(kAdd.toolTip);
    m_solve->setToolTip(solveHelp);
    m_add->setToolTip(addHelp);
    m_solve->setAccessibleDescription(solveHelp);
    m_add->setAccessibleDescription(addHelp);
    if (set) {
        showSet(*set);
        return;
    }
    m_variablesCaption->setText(QStringLiteral("Variables"));
    m_name->setText(entry ? entry->name : QString());
    m_equation->setText(entry ? entry->equation : QString());
    // The variables are stored with stored line breaks, which are turned into real ones for
    // display, as in every other place that reads them.
    m_variables->setText(entry ? storage::fromStoredLineBreaks(entry->variables) : QString());
    m_description->setText(entry ? entry->description : QString());
}

namespace {

// The library entry as an exchange entry, with its variables turned from stored line breaks into
// real ones.
exchange::Entry exported(const solve::LibraryEntry &e)
{
    return exchange::Entry{0, e.name, e.equation, storage::fromStoredLineBreaks(e.variables),
                           e.description};
}

} // namespace

// A set exports all its equations and an equation exports itself. A subject heading exports its
// visible equation children; the sets heading's children are all NoEntry, so nothing is collected
// for it. With nothing collected, no dialog opens.
void LibraryWindow::exportChosen()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!m_library || !item || item->isHidden())
        return;
    exchange::Entries entries;
    if (const solve::EquationSetEntry *set = chosenSet()) {
        for (const solve::LibraryEntry &e : set->equations)
            entries << exported(e);
    } else if (const solve::LibraryEntry *entry = chosenEntry()) {
        entries << exported(*entry);
    } else {
        // A subject: its equations as the search shows them (the sets' heading has none).
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem *c = item->child(i);
            const int index = c->data(0, EntryRole).toInt();
            if (!c->isHidden() && index != NoEntry)
                entries << exported(m_library->entries().at(index));
        }
    }
    if (!entries.isEmpty())
        silently([&] { catalogue::exportEntries(this, entries); });
}

// Reuses the right-hand panel: the caption reads "Equations", the second line gives the count, and
// the equations are listed one per line.
void LibraryWindow::showSet(const solve::EquationSetEntry &set)
{
    QStringList equations;
    for (const solve::LibraryEntry &e : set.equations)
        equations << e.equation;
    m_variablesCaption->setText(QStringLiteral("Equations"));
    m_name->setText(set.name);
    m_equation->setText(kSetEquations.arg(set.equations.size()));
    m_variables->setText(equations.join(u'\n'));
    m_description->setText(set.description);
}

// A set takes precedence over an equation; a heading does nothing.
void LibraryWindow::solveChosen()
{
    if (const solve::EquationSetEntry *set = chosenSet()) {
        silently([&] { SetWindow::openWith(this, set->entries()); });
        return;
    }
    const solve::LibraryEntry *entry = chosenEntry();
    if (!entry)
        return;
    silently([&] {
        SolveWindow::openWith(this, entry->name, entry->equation,
                              storage::fromStoredLineBreaks(entry->variables));
    });
}

// A set goes to addSet. An equation goes to the entry editor for review, and is written only when
// the user continues there.
void LibraryWindow::addChosen()
{
    if (const solve::EquationSetEntry *set = chosenSet()) {
        addSet(*set);
        return;
    }
    const solve::LibraryEntry *entry = chosenEntry();
    if (!entry)
        return;
    silently([&] {
        if (EntryEditor *open = entryEditor(false)) {
            // Cast to QWidget so that bringForward can raise it.
            auto *window = dynamic_cast<QWidget *>(open);
            // The user's edit under way is never replaced by a library entry, nor an entry the
            // user has begun without being asked.
            if (open->inEditMode()) {
                bringForward(window);
                showMessage(kEditUnderWay);
                return;
            }
            // "Keep mine" leaves the editor's text untouched and brings the editor forward.
            if (open->holdsUserText() &&
                !askQuestion(kReplaceTyping.arg(entry->name), QStringLiteral("Replace"),
                             QStringLiteral("Keep mine"))) {
                bringForward(window);
                return;
            }
        }
        // A full catalogue is refused here, as New refuses it: nothing to review that could not
        // be stored. The editor's Continue holds to the same rule when the file filled meanwhile.
        if (isFull(loadCatalogue())) {
            showMessage(fullMessage());
            return;
        }
        if (EntryEditor *editor = entryEditor(true))
            editor->reviewEntry(entry->name, entry->equation,
                                storage::fromStoredLineBreaks(entry->variables),
                                entry->description);
    });
}

// Nothing is written while a delete confirmation is open; that question is brought to the front
// instead. Equations already held under the same name and equation are skipped, and the rest are
// imported together with unstorable characters left out. A refused plan adds none of them: for
// example, 3 new equations with 2 free titles show "The set has 3 equations ... 2 free titles:
// nothing was added."
void LibraryWindow::addSet(const solve::EquationSetEntry &set)
{
    silently([&] {
        // While a deletion awaits its answer the catalogue on disk is about to be replaced:
        // nothing is written, and the question comes to the front.
        if (Window *confirmation =
                findWindow(QString::fromLatin1(WindowName::DeleteConfirmation))) {
            bringForward(confirmation);
            return;
        }
        // An equation the catalogue holds already (the same name and equation) is not added
        // again; the others go in together or not at all.
        const Catalogue onDisk = loadCatalogue();
        exchange::Entries fresh;
        QStringList already;
        for (const solve::LibraryEntry &e : set.equations) {
            const exchange::Entry entry{0, e.name, e.equation,
                                        storage::fromStoredLineBreaks(e.variables), e.description};
            if (slotWithSameEntry(onDisk, exchange::recordOf(entry)) != 0)
                already << e.name;
            else
                fresh << entry;
        }
        QStringList said;
        if (!fresh.isEmpty()) {
            const exchange::ImportPlan plan =
                exchange::importEntries(fresh, exchange::Unstorable::LeaveOut);
            if (plan.refused) {
                showMessage(kNoRoom.arg(fresh.size())
                                .arg(plan.freeSlots)
                                .arg(plan.freeSlots == 1 ? QStringLiteral("title")
                                                         : QStringLiteral("titles")));
                return;
            }
            QStringList added;
            for (const exchange::PlannedEntry &p : plan.entries)
                added << (p.slot != 0
                              ? QStringLiteral("%1 (title %2)").arg(p.entry.name).arg(p.slot)
                              : QStringLiteral("not %1: %2").arg(p.entry.name, p.reason));
            said << kAdded.arg(added.join(QStringLiteral(", ")));
            // The catalogue is read again after the write, so the windows see the new entries.
            emit CatalogueNews::instance().catalogueRead(loadCatalogue());
        }
        if (!already.isEmpty())
            said << kAlreadyThere.arg(already.join(QStringLiteral(", ")));
        // One message joins the "added" and the "already there" sentences; either one appears only
        // when it has names.
        showMessage(said.join(u' '));
    });
}

} // namespace catalogue
