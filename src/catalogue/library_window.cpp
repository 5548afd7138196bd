#include "catalogue/library_window.h"

#include "catalogue/catalogue_events.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange_dialogs.h"
#include "catalogue/solve_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "shell/window_names.h"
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

constexpr int EntryRole = Qt::UserRole;
constexpr int NoEntry = -1;

// The window's design, in twips.
constexpr int Width = 9000;
constexpr int Height = 6240;
constexpr TwipsRect kStrip{0, 0, Width, 375};
constexpr TwipsRect kTitle{120, 75, 3000, 255};
constexpr TwipsRect kSearchCaption{240, 615, 855, 300};
constexpr TwipsRect kSearch{1095, 555, 3405, 375};
constexpr TwipsRect kList{240, 1020, 4260, 4560};
constexpr TwipsRect kFoundPlace{240, 5700, 3045, 255};

// The chosen equation, on the right: each text with the font it is shown in.
struct ShownDesign
{
    const char *name;
    TwipsRect place;
    double points;
    int style;
};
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
constexpr CaptionDesign kCaptions[] = {
    {"libVariablesCaption", "Variables", {4740, 1620, 4020, 255}},
    {"libDescriptionCaption", "Description", {4740, 4095, 4020, 255}},
};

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
    button->setShortcut(keys);
    QObject::connect(new QShortcut(keys, window), &QShortcut::activated, button,
                     &ClickLabel::activate);
}

} // namespace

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
    m_search->installEventFilter(this);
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
    connect(m_list, &QTreeWidget::currentItemChanged, this, &LibraryWindow::showChosen);
    // Enter or a double click on an equation solves it.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, EntryRole).toInt() != NoEntry)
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

    ClickLabel *closeme = buildButtons();

    setTabOrder(m_search, m_list);
    setTabOrder(m_list, m_export);
    setTabOrder(m_export, m_solve);
    setTabOrder(m_solve, m_add);
    setTabOrder(m_add, closeme);
    m_search->setFocus();
}

ClickLabel *LibraryWindow::buildButtons()
{
    m_solve = labelButton(this, kSolve);
    m_add = labelButton(this, kAdd);
    ClickLabel *closeme = labelButton(this, kClose);
    connect(m_solve, &ClickLabel::clicked, this, &LibraryWindow::solveChosen);
    connect(m_add, &ClickLabel::clicked, this, &LibraryWindow::addChosen);
    m_export = labelButton(this, kExport);
    m_export->setAccessibleName(QStringLiteral("Export"));
    connect(m_export, &ClickLabel::clicked, this, &LibraryWindow::exportChosen);
    addKey(this, m_export, QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(closeme, &ClickLabel::clicked, this, &QWidget::close);
    addKey(this, m_solve, QKeySequence(Qt::Key_F9));
    addKey(this, m_add, QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(QKeySequence(QKeySequence::Find), this), &QShortcut::activated, m_search,
            [this] {
                m_search->setFocus();
                m_search->selectAll();
            });
    return closeme;
}

void LibraryWindow::load()
{
    m_library = &solve::Library::shared();
    m_finder = std::make_unique<solve::LibrarySearch>(*m_library);
    search(m_search->text());
}

QTreeWidgetItem *LibraryWindow::listEntry(QTreeWidgetItem *parent, qsizetype index)
{
    const solve::LibraryEntry &entry = m_library->entries().at(index);
    auto *item = parent ? new QTreeWidgetItem(parent, {entry.name})
                        : new QTreeWidgetItem(m_list, {entry.name});
    item->setData(0, EntryRole, static_cast<int>(index));
    item->setToolTip(0, plainToolTip(entry.equation));
    return item;
}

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
    m_found->setText(kFound.arg(found.size()).arg(m_library->entries().size()));
    // The best found is chosen, for Enter or Down to take the user to it.
    chooseFirstShown();
}

void LibraryWindow::chooseFirstShown()
{
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        if ((*it)->data(0, EntryRole).toInt() != NoEntry) {
            m_list->setCurrentItem(*it);
            return;
        }
    }
    m_list->setCurrentItem(nullptr);
    showChosen();
}

const solve::LibraryEntry *LibraryWindow::chosenEntry() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!m_library || !item || item->isHidden())
        return nullptr;
    const int index = item->data(0, EntryRole).toInt();
    return index == NoEntry ? nullptr : &m_library->entries().at(index);
}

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

bool LibraryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search box goes on into the list it filters.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        if (!chosenEntry())
            chooseFirstShown();
        m_list->setFocus();
        return true;
    }
    return Window::eventFilter(watched, event);
}

int LibraryWindow::shownCount() const
{
    int shown = 0;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        shown += (*it)->data(0, EntryRole).toInt() == NoEntry ? 0 : 1;
    return shown;
}

void LibraryWindow::showChosen()
{
    const solve::LibraryEntry *entry = chosenEntry();
    m_name->setText(entry ? entry->name : QString());
    m_equation->setText(entry ? entry->equation : QString());
    m_variables->setText(entry ? storage::fromStoredLineBreaks(entry->variables) : QString());
    m_description->setText(entry ? entry->description : QString());
    m_solve->setEnabled(entry != nullptr);
    m_add->setEnabled(entry != nullptr);
    const QTreeWidgetItem *item = m_list->currentItem();
    m_export->setEnabled(entry != nullptr || (item && !item->isHidden()));
}

void LibraryWindow::exportChosen()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!m_library || !item || item->isHidden())
        return;
    // An equation alone, or a subject's equations as the search shows them.
    QList<const QTreeWidgetItem *> chosen{item};
    if (item->data(0, EntryRole).toInt() == NoEntry) {
        chosen.clear();
        for (int i = 0; i < item->childCount(); ++i)
            if (!item->child(i)->isHidden())
                chosen << item->child(i);
    }
    exchange::Entries entries;
    for (const QTreeWidgetItem *c : chosen) {
        const solve::LibraryEntry &e = m_library->entries().at(c->data(0, EntryRole).toInt());
        entries << exchange::Entry{0, e.name, e.equation,
                                   storage::fromStoredLineBreaks(e.variables), e.description};
    }
    silently([&] { catalogue::exportEntries(this, entries); });
}

void LibraryWindow::solveChosen()
{
    const solve::LibraryEntry *entry = chosenEntry();
    if (!entry)
        return;
    silently([&] {
        SolveWindow::openWith(this, entry->name, entry->equation,
                              storage::fromStoredLineBreaks(entry->variables));
    });
}

void LibraryWindow::addChosen()
{
    const solve::LibraryEntry *entry = chosenEntry();
    if (!entry)
        return;
    silently([&] {
        if (EntryEditor *open = entryEditor(false)) {
            auto *window = dynamic_cast<QWidget *>(open);
            // The user's edit under way is never replaced by a library entry, nor an entry the
            // user has begun without being asked.
            if (open->inEditMode()) {
                bringForward(window);
                showMessage(kEditUnderWay);
                return;
            }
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

} // namespace catalogue
