#include "catalogue/editor.h"

#include "base/error.h"
#include "catalogue/catalogue_file.h"
#include "shell/accessibility.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "shell/window_names.h"
#include "solve/definitions.h"
#include "solve/equation.h"
#include "solve/solve_error.h"
#include "storage/entry_rules.h"
#include "storage/fixed_text.h"
#include "storage/number_text.h"
#include "storage/special_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>

#include <algorithm>

namespace catalogue {

using namespace shell;
using storage::EquationRecord;

namespace {

constexpr int kVariablesLimit = static_cast<int>(storage::VariablesWidth);

const QString kNameNeeded = QStringLiteral("Name your equation before you continue.");
const QString kNotSaved = QStringLiteral("The entry was not saved.\n\nError %1: %2");
const QString kEditedEntryGone =
    QStringLiteral("The entry you are editing was deleted or changed since you began. Add it as a "
                   "new entry?");
const QString kNote = QStringLiteral("Saved as \"?\": %1");
const QString kRoom = QStringLiteral("%1 of %2 left");
constexpr qsizetype kNamedWhole = 60; // a left-out text longer than this is named by its start
const QString kTypedPastLimit = QStringLiteral("The %1 holds at most %2 characters.");
const QString kCutToLimit = QStringLiteral("The %1 holds at most %2 characters. Left out: %3");
const QString kUnreadable = QStringLiteral("Solve %1. Continue again to save it as typed.");
const QString kSameEntry = QStringLiteral("\"%1\" with this equation is already in the catalogue "
                                          "(title %2). Add it again?");

// The dialog's captions, each on one line; the two frames are captions without text.
struct CaptionDesign
{
    const char *name;
    const char *text;
    TwipsRect place;
    double points = 9.75;
    int style = Plain;
    bool frame = false;
};
constexpr CaptionDesign kCaptions[] = {
    {"Label2", "", {120, 600, 7215, 1695}, 9.75, Plain, true},
    {"Label1", "Name your equation:", {360, 780, 2175, 375}},
    {"Label4", "Enter equation:", {360, 1320, 1575, 375}},
    {"Label6", "Describe your equation:", {360, 1800, 2055, 375}},
    {"Label3", "", {120, 2520, 7215, 2175}, 9.75, Plain, true},
    {"Label5", "Define variables:", {360, 2760, 1815, 255}},
    {"Label7", "Examples", {5520, 3000, 1215, 255}, 8.25, Italic},
};

// The one-line boxes: name, equation, description, each holding no more than its field.
struct BoxDesign
{
    const char *name;
    TwipsRect place;
    const char *accessibleName; // the caption beside it
    const char *field;          // what its notes call it
    std::size_t width;
};
constexpr BoxDesign kName{
    "Text1", {2640, 720, 2175, 375}, "Name your equation", "name", storage::NameWidth};
constexpr BoxDesign kEquation{
    "Text2", {2640, 1320, 4575, 375}, "Enter equation", "equation", storage::EquationWidth};
constexpr BoxDesign kDescription{"Text6",
                                 {2640, 1800, 3615, 375},
                                 "Describe your equation",
                                 "description",
                                 storage::DescriptionWidth};
constexpr TwipsRect kVariables{2160, 2760, 2175, 1815};
// Under the variables' caption: how many characters the variables can still take.
constexpr TwipsRect kRoomPlace{360, 3060, 1695, 255};

// The two example boxes beside the variables.
struct ExampleDesign
{
    const char *name;
    const char *text;
    TwipsRect place;
};
constexpr ExampleDesign kExamples[] = {
    {"sample", "r = radius\nt = time\nd = distance\nF = force\n", {4680, 3360, 1095, 975}},
    {"Text4",
     "radius: inches\ntime: seconds\ndistance: inches\nForce: Newton\n",
     {6000, 3360, 1215, 975}},
};

// Between the two frames: which characters the catalogue cannot hold, while there are any.
constexpr TwipsRect kNotePlace{360, 2295, 6975, 225};

constexpr LabelButtonDesign kRetrieve{
    "retrieve", "Retrieve", {240, 4920, 1215, 345}, LabelLook::Button, "Retrieve from Elvane",
    false};
constexpr LabelButtonDesign kChoices[] = {
    {"get1", "Elvane", {1400, 4680, 975, 255}, LabelLook::Choice},
    {"get2", "Elvane ZR", {1400, 4920, 975, 255}, LabelLook::Choice},
    {"get3", "Elvane (w)", {1400, 5160, 975, 255}, LabelLook::Choice},
};
constexpr LabelButtonDesign kCont1{
    "cont1", "Continue", {4560, 4920, 1095, 345}, LabelLook::Button, "Continue"};
constexpr LabelButtonDesign kCont2{
    "cont2", "Continue", {4560, 4920, 1095, 345}, LabelLook::Button, "Continue"};
constexpr LabelButtonDesign kCancel{
    "closeme", "Cancel", {6000, 4920, 1095, 345}, LabelLook::Button, "Cancel"};

QLabel *caption(QWidget *parent, const CaptionDesign &d)
{
    QLabel *label = designLabel(parent, QString::fromLatin1(d.name), QString::fromLatin1(d.text),
                                d.place, designFont(QStringLiteral("Arial"), d.points, d.style));
    label->setWordWrap(false);
    if (d.frame)
        styleFrameLabel(label);
    return label;
}

FieldBox *oneLineBox(QWidget *parent, const BoxDesign &d)
{
    auto *box = new FieldBox(parent, QString::fromLatin1(d.name), static_cast<int>(d.width));
    box->setAccessibleName(QString::fromLatin1(d.accessibleName));
    place(box, d.place);
    box->setFont(dialogFont()); // the design leaves the boxes' font to the small dialog font
    setVisibleEditBorder(box);
    return box;
}

QPlainTextEdit *example(QWidget *parent, const ExampleDesign &d)
{
    auto *box = new QPlainTextEdit(QString::fromLatin1(d.text), parent);
    box->setObjectName(QString::fromLatin1(d.name));
    place(box, d.place);
    box->setFont(dialogFont()); // the design's small dialog font: every example line fits
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFrameStyle(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(0);
    setBackground(box, Palette::LightGrey);
    // Greyed as a box that takes no typing, but dark enough to read on the light grey (4.5:1);
    // the toolkit's own grey for such text all but vanishes there.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
    box->setPalette(colours);
    return box;
}

} // namespace

Form2::Form2() : Window(QString::fromLatin1(WindowName::Editor), Qt::Tool | Qt::FramelessWindowHint)
{
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(QStringLiteral("Add equation"));
    buildDesign();
    centreOnScreen(this);
    connect(&CatalogueNews::instance(), &CatalogueNews::recordDeleted, this, &Form2::recordDeleted);
}

void Form2::buildBoxes()
{
    m_name = oneLineBox(this, kName);
    m_equation = oneLineBox(this, kEquation);
    m_description = oneLineBox(this, kDescription);
    m_variables = new LimitedTextEdit(this, QStringLiteral("Text3"), kVariablesLimit);
    place(m_variables, kVariables);
    m_variables->setFont(dialogFont());
    m_variables->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_variables->setTabChangesFocus(true);
    m_variables->setAccessibleName(QStringLiteral("Define variables"));
    setVisibleEditBorder(m_variables);
    m_room = caption(this, {"varRoom", "", kRoomPlace, 8.25, Italic});

    m_note = caption(this, {"charNote", "", kNotePlace, 8.25});
    setTextColour(m_note, Palette::DarkRed);
    for (const auto &[box, design] :
         {std::pair{m_name, &kName}, {m_equation, &kEquation}, {m_description, &kDescription}}) {
        FieldBox *field = box;
        connect(field, &QLineEdit::textChanged, this, [this, field] { boxChanged(field); });
        const QString noun = QString::fromLatin1(design->field);
        connect(field, &FieldBox::refused, this,
                [this, field, noun](const QString &leftOut, bool typed) {
                    boxRefused(field, noun, field->limit(), leftOut, typed);
                });
    }
    connect(m_variables, &QPlainTextEdit::textChanged, this, [this] { boxChanged(m_variables); });
    connect(m_variables, &LimitedTextEdit::refused, this,
            [this](const QString &leftOut, bool typed) {
                QApplication::beep();
                boxRefused(m_variables, QStringLiteral("variables box"), kVariablesLimit, leftOut,
                           typed);
            });
    updateNote();
}

void Form2::buildDesign()
{
    sizeWindow(this, 7455, 5445);
    setBackground(this, Palette::LightGrey);
    setMouseTracking(true); // the background hides the Retrieve choices

    auto *strip = new TitleStrip(this, true);
    place(strip, {0, 0, 8295, 375});
    for (const CaptionDesign &d : kCaptions)
        caption(this, d);
    buildBoxes();
    for (const ExampleDesign &d : kExamples)
        example(this, d)->setAccessibleName(QStringLiteral("Examples"));

    m_retrieve = labelButton(this, kRetrieve);
    m_retrieve->setMouseTracking(true);
    m_retrieve->installEventFilter(this);
    m_retrieve->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    // The keyboard opens the choices as a menu: Enter or Space on Retrieve, or Alt+R anywhere.
    disconnect(m_retrieve, &ClickLabel::clicked, nullptr, nullptr);
    connect(m_retrieve, &ClickLabel::clicked, this, &Form2::openChoicesMenu);
    connect(new QShortcut(m_retrieve->shortcut(), this), &QShortcut::activated, this,
            &Form2::openChoicesMenu);
    const char *imports[] = {WindowName::Import, WindowName::ImportZr, WindowName::ImportVennel};
    for (std::size_t i = 0; i < std::size(kChoices); ++i) {
        m_choices[i] = labelButton(this, kChoices[i]);
        m_choices[i]->installEventFilter(this);
        const char *window = imports[i];
        connect(m_choices[i], &ClickLabel::clicked, this,
                [this, window] { openImport(window, window == WindowName::ImportZr); });
    }
    m_cont1 = labelButton(this, kCont1);
    m_cont2 = labelButton(this, kCont2);
    m_cont2->hide();
    connect(m_cont1, &ClickLabel::clicked, this, &Form2::addEntry);
    connect(m_cont2, &ClickLabel::clicked, this, &Form2::writeBack);
    connect(labelButton(this, kCancel), &ClickLabel::clicked, this, &QWidget::close);

    // Keys beyond the mouse: Escape closes the open choices, else cancels; Ctrl+Return anywhere
    // and Enter in a one-line box continue.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &Form2::escape);
    const auto proceed = [this] { inEditMode() ? writeBack() : addEntry(); };
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, proceed);
    for (QLineEdit *box : {m_name, m_equation, m_description})
        connect(box, &QLineEdit::returnPressed, this, proceed);
    for (ClickLabel *cont : {m_cont1, m_cont2})
        cont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));

    setTabOrder(m_name, m_equation);
    setTabOrder(m_equation, m_variables);
    setTabOrder(m_variables, m_description);
    m_name->setFocus();
}

bool Form2::inEditMode() const { return !m_cont2->isHidden(); }

void Form2::fill(const QString &name, const QString &equation, const QString &variables,
                 const QString &description)
{
    m_filling = true;
    m_name->setText(name);
    m_equation->setText(equation);
    m_variables->setLimitedText(variables);
    m_description->setText(description);
    m_filling = false;
    m_userText = false;
}

void Form2::editEntry(int slot, const EquationRecord &original, const QString &name,
                      const QString &equation, const QString &variables, const QString &description)
{
    m_editSlot = slot;
    m_original = original;
    m_cont1->hide();
    m_cont2->show();
    setAccessibleName(QStringLiteral("Edit equation"));
    m_cont2->move(px(4560), m_cont2->y());
    fill(name, equation, variables, description);
}

void Form2::reviewEntry(const QString &name, const QString &equation, const QString &variables,
                        const QString &description)
{
    fill(name, equation, variables, description);
    m_name->setFocus();
}

// A chosen equation is the user's choice: nothing replaces it unasked.
void Form2::setEquationText(const QString &equation)
{
    m_equation->setText(equation);
    m_userText = true;
}

void Form2::addEntry() { store(true); }

void Form2::writeBack() { store(false); }

bool Form2::equationReadable()
{
    const QString equation = m_equation->text();
    if (equation.trimmed().isEmpty() || m_unreadable.text == equation)
        return true; // no equation to read, or the user was told and continues
    // An edit that keeps the stored equation: the catalogue holds it as it is already.
    const QByteArray stored(m_original.equation.data(),
                            static_cast<qsizetype>(m_original.equation.size()));
    if (inEditMode() && storage::storeFixedText(equation, storage::EquationWidth) == stored)
        return true;
    try {
        QStringList names;
        for (const solve::Definition &d : solve::readDefinitions(plainTextOf(m_variables)))
            names << d.name;
        solve::Equation::read(equation, names);
        return true;
    } catch (const solve::SolveError &e) {
        m_unreadable = {m_equation, equation, kUnreadable.arg(e.message())};
        updateNote();
        m_equation->setFocus();
        return false;
    }
}

// The checks a Continue makes before it writes; false when the user is to look again.
bool Form2::checkBeforeStoring(bool adding)
{
    if (m_name->text().trimmed().isEmpty()) { // an entry without a title could never be found
        showMessage(kNameNeeded);
        m_name->setFocus();
        return false;
    }
    if (!equationReadable())
        return false;
    const QString lost = storage::unstorableCharacters(
        m_name->text() + m_equation->text() + plainTextOf(m_variables) + m_description->text());
    if (const Question q = cannotStoreQuestion(lost);
        !lost.isEmpty() && !askQuestion(q.text, q.yes, q.no))
        return false;
    return adding || m_editSlot != 0; // with nothing selected there is no record to write back
}

void Form2::store(bool adding)
{
    silently([&] {
        // While a deletion awaits its answer the catalogue on disk is about to be replaced:
        // nothing is written, and the question comes to the front.
        if (Window *confirmation =
                findWindow(QString::fromLatin1(WindowName::DeleteConfirmation))) {
            bringForward(confirmation);
            return;
        }
        if (!checkBeforeStoring(adding))
            return;
        const EquationRecord record = EquationRecord::fromTexts(
            m_name->text(), m_equation->text(), plainTextOf(m_variables), m_description->text());
        try {
            // A closed main window is opened: the catalogue's state comes from the data file.
            if (!findWindow(QString::fromLatin1(WindowName::Main)))
                openWindow(QString::fromLatin1(WindowName::Main));
            if (!adding && !storeEdit(record)) {
                if (!askQuestion(kEditedEntryGone, QStringLiteral("Add"),
                                 QStringLiteral("Go back")))
                    return;
                adding = true;
            }
            const int slot = adding ? storeAdd(record) : m_editSlot;
            if (slot == 0)
                return;
            LastRecord = slot;
            emit CatalogueNews::instance().entryStored(slot, record);
        } catch (const base::Error &e) {
            // The user was promised that data saves: a save that did not happen is said so.
            showMessage(kNotSaved.arg(e.number()).arg(e.description()));
            return;
        }
        close();
    });
}

bool Form2::storeEdit(const EquationRecord &record)
{
    if (m_editSlot < 1)
        return false;
    LastRecord = m_editSlot;
    return writeEntryOver(m_editSlot, m_original, record);
}

int Form2::storeAdd(const EquationRecord &record)
{
    // The same name and equation again is most often a second click: the user says.
    if (const int twin = slotWithSameEntry(loadCatalogue(), record);
        twin != 0 && !askQuestion(kSameEntry.arg(record.shownName()).arg(twin),
                                  QStringLiteral("Add again"), QStringLiteral("Go back")))
        return 0;
    Catalogue onDisk;
    const int slot = catalogue::addEntry(record, onDisk);
    // The titles as the file holds them, whoever wrote it.
    emit CatalogueNews::instance().catalogueRead(onDisk);
    if (slot == 0)
        showMessage(fullMessage());
    return slot;
}

void Form2::recordDeleted(int slot)
{
    if (m_editSlot == slot)
        m_editSlot = Deleted;
    else if (m_editSlot > slot)
        --m_editSlot;
}

QString Form2::textOf(const QObject *box) const
{
    return box == m_variables ? plainTextOf(m_variables)
                              : static_cast<const QLineEdit *>(box)->text();
}

void Form2::boxChanged(QObject *box)
{
    if (!m_filling)
        m_userText = true;
    // A cut's note stays while its box shows what the cut left.
    if (m_cut.box) {
        const QString now = textOf(m_cut.box);
        if (!m_cut.known && box == m_cut.box) {
            m_cut.text = now;
            m_cut.known = true;
        } else if (m_cut.known && now != m_cut.text) {
            m_cut = {};
        }
    }
    if (m_unreadable.box && m_equation->text() != m_unreadable.text)
        m_unreadable = {};
    updateNote();
}

void Form2::boxRefused(QObject *box, const QString &field, int limit, const QString &leftOut,
                       bool typed)
{
    // A long remainder is named by its start and its length.
    const QString named = leftOut.size() <= kNamedWhole ? QStringLiteral("\"%1\"").arg(leftOut)
                                                        : QStringLiteral("\"%1…\" (%2 characters)")
                                                              .arg(leftOut.left(kNamedWhole))
                                                              .arg(storage::storedLength(leftOut));
    const QString note = typed ? kTypedPastLimit.arg(field).arg(limit)
                               : kCutToLimit.arg(field).arg(limit).arg(named);
    // The box's text after the cut is known once the change is through: with its next change,
    // or when the event that made it ends.
    m_cut = {box, QString(), note, false};
    QMetaObject::invokeMethod(
        this,
        [this, box] {
            if (m_cut.box == box && !m_cut.known) {
                m_cut.text = textOf(box);
                m_cut.known = true;
            }
        },
        Qt::QueuedConnection);
    updateNote();
}

void Form2::updateNote()
{
    const QString lost = storage::unstorableCharacters(
        m_name->text() + m_equation->text() + plainTextOf(m_variables) + m_description->text());
    QString note = m_cut.box ? m_cut.note : m_unreadable.box ? m_unreadable.note : QString();
    if (note.isEmpty() && !lost.isEmpty())
        note = kNote.arg(storage::spacedCharacters(lost));
    showFitted(m_note, note);
    m_note->setAccessibleName(note);
    // The box the note is about says it too, for a screen reader in that box.
    for (QWidget *box :
         std::initializer_list<QWidget *>{m_name, m_equation, m_variables, m_description})
        box->setAccessibleDescription(
            m_cut.box == box ? m_cut.note
                             : (m_unreadable.box == box ? m_unreadable.note : QString()));
    const int room = m_variables->room();
    m_room->setText(kRoom.arg(std::max(room, 0)).arg(kVariablesLimit));
    if (m_variables->accessibleDescription().isEmpty())
        m_variables->setAccessibleDescription(m_room->text());
}

void Form2::escape()
{
    if (m_choices[0]->isVisible()) {
        setChoicesVisible(false);
        m_retrieve->setFocus();
        return;
    }
    close();
}

void Form2::openChoicesMenu()
{
    setChoicesVisible(true);
    m_choices[0]->setFocus();
}

void Form2::setChoicesVisible(bool visible)
{
    for (ClickLabel *choice : m_choices)
        choice->setVisible(visible);
}

void Form2::openImport(const char *windowName, bool hideFirst)
{
    silently([&] {
        if (hideFirst)
            setChoicesVisible(false);
        openWindow(QString::fromLatin1(windowName));
        setChoicesVisible(false);
    });
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_retrieve && event->type() == QEvent::MouseMove)
        setChoicesVisible(true);
    // The open choices are a menu: Up and Down move between them, Tab leaves it closed.
    const auto at = std::find(std::begin(m_choices), std::end(m_choices), watched);
    if (at != std::end(m_choices) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const auto i = at - std::begin(m_choices);
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const auto n = static_cast<std::ptrdiff_t>(std::size(m_choices));
            m_choices[(i + (key == Qt::Key_Down ? 1 : n - 1)) % n]->setFocus();
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void Form2::mouseMoveEvent(QMouseEvent *event)
{
    if (!childAt(event->position().toPoint()))
        setChoicesVisible(false);
    Window::mouseMoveEvent(event);
}

} // namespace catalogue
