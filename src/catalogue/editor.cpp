#include "catalogue/editor.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/main_window.h"
#include "shell/window_names.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "base/error.h"
#include "storage/number_text.h"
#include "storage/special_folder.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>

namespace catalogue {

using namespace shell;
using storage::EquationRecord;

namespace {

constexpr int kVariablesLimit = static_cast<int>(storage::VariablesWidth);

const QString kNameNeeded = QStringLiteral("Name your equation before you continue.");
const QString kFull = QStringLiteral("Database is full. Delete a record to add new.");
const QString kNotSaved = QStringLiteral("The entry was not saved.\n\nError %1: %2");
const QString kEditedEntryGone =
    QStringLiteral("The entry you are editing was deleted or changed since you began. Add it as a "
                   "new entry?");
const QString kCannotStore =
    QStringLiteral("The catalogue cannot hold these characters: %1\nThey would be saved as \"?\".");
const QString kNote = QStringLiteral("Saved as \"?\": %1");

// The characters one by one, so that a combining or narrow one can be told apart.
QString spacedOut(const QString &characters)
{
    QStringList each;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const bool pair = characters.at(i).isHighSurrogate() && i + 1 < characters.size();
        each << characters.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return each.join(u' ');
}

// The dialog's captions each stand on one line.
QLabel *caption(QWidget *parent, const char *name, const char *text, int l, int t, int w, int h,
                double points = 9.75, int style = Plain)
{
    QLabel *label = designLabel(parent, QString::fromLatin1(name), QString::fromLatin1(text), {l, t, w, h}, designFont(QStringLiteral("Arial"), points, style));
    label->setWordWrap(false);
    return label;
}

QPlainTextEdit *example(QWidget *parent, const char *name, const char *text, int l, int w)
{
    auto *box = new QPlainTextEdit(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    place(box, {l, 3360, w, 975});
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFrameStyle(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(0);
    setBackground(box, Palette::LightGrey);
    return box;
}

} // namespace

Form2::Form2()
    : Window(QString::fromLatin1(WindowName::Editor), Qt::Tool | Qt::FramelessWindowHint)
{
    buildDesign();
    centreOnScreen(this);
}

void Form2::buildDesign()
{
    sizeWindow(this, 7455, 5445);
    setBackground(this, Palette::LightGrey);
    setMouseTracking(true); // the background hides the Retrieve choices

    auto *strip = new TitleStrip(this, true);
    place(strip, {0, 0, 8295, 375});

    styleFrameLabel(caption(this, "Label2", "", 120, 600, 7215, 1695));
    caption(this, "Label1", "Name your equation:", 360, 780, 2175, 375);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    acceptOneLineText(m_name);
    place(m_name, {2640, 720, 2175, 375});
    caption(this, "Label4", "Enter equation:", 360, 1320, 1575, 375);
    m_equation = new QLineEdit(this);
    m_equation->setObjectName(QStringLiteral("Text2"));
    acceptOneLineText(m_equation);
    place(m_equation, {2640, 1320, 4575, 375});
    caption(this, "Label6", "Describe your equation:", 360, 1800, 2055, 375);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("Text6"));
    acceptOneLineText(m_description);
    place(m_description, {2640, 1800, 3615, 375});

    styleFrameLabel(caption(this, "Label3", "", 120, 2520, 7215, 2175));
    caption(this, "Label5", "Define variables:", 360, 2760, 1815, 255);
    m_variables = new LimitedTextEdit(this, QStringLiteral("Text3"), kVariablesLimit);
    place(m_variables, {2160, 2760, 2175, 1815});
    m_variables->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_variables->setTabChangesFocus(true);
    caption(this, "Label7", "Examples", 5520, 3000, 1215, 255, 8.25, Italic);
    example(this, "sample", "r = radius\nt = time\nd = distance\nF = force\n", 4680, 1095);
    example(this, "Text4", "radius: inches\ntime: seconds\ndistance: inches\nForce: Newton\n",
            6000, 1215);

    // Between the two frames: which characters the catalogue cannot hold, while there are any.
    m_note = caption(this, "charNote", "", 360, 2295, 6975, 225, 8.25);
    setTextColour(m_note, Palette::DarkRed);
    m_note->setTextFormat(Qt::PlainText);
    for (QLineEdit *box : {m_name, m_equation, m_description})
        connect(box, &QLineEdit::textChanged, this, &Form2::updateCharacterNote);
    connect(m_variables, &QPlainTextEdit::textChanged, this, &Form2::updateCharacterNote);

    m_retrieve = new ClickLabel(this, QStringLiteral("retrieve"), QStringLiteral("Retrieve"));
    place(m_retrieve, {240, 4920, 1215, 345});
    styleButtonLabel(m_retrieve, QStringLiteral("Retrieve from Elvane"));
    m_retrieve->setMouseTracking(true);
    m_retrieve->installEventFilter(this);

    const char *choiceNames[] = {"get1", "get2", "get3"};
    const char *choiceTexts[] = {"Elvane", "Elvane ZR", "Elvane (w)"};
    for (int i = 0; i < 3; ++i) {
        m_choices[i] = new ClickLabel(this, QString::fromLatin1(choiceNames[i]),
                                      QString::fromLatin1(choiceTexts[i]));
        place(m_choices[i], {1400, 4680 + 240 * i, 975, 255});
        styleChoiceLabel(m_choices[i]);
        setHandCursor(m_choices[i]);
    }
    connect(m_choices[0], &ClickLabel::clicked, this, [this] { openImport(WindowName::Import, false); });
    connect(m_choices[1], &ClickLabel::clicked, this, [this] { openImport(WindowName::ImportZr, true); });
    connect(m_choices[2], &ClickLabel::clicked, this,
            [this] { openImport(WindowName::ImportVennel, false); });

    m_cont1 = new ClickLabel(this, QStringLiteral("cont1"), QStringLiteral("Continue"));
    m_cont2 = new ClickLabel(this, QStringLiteral("cont2"), QStringLiteral("Continue"));
    for (ClickLabel *cont : {m_cont1, m_cont2}) {
        place(cont, {4560, 4920, 1095, 345});
        styleButtonLabel(cont, QStringLiteral("Continue"));
        setHandCursor(cont);
    }
    m_cont2->hide();
    connect(m_cont1, &ClickLabel::clicked, this, &Form2::addEntry);
    connect(m_cont2, &ClickLabel::clicked, this, &Form2::writeBack);

    auto *cancel = new ClickLabel(this, QStringLiteral("closeme"), QStringLiteral("Cancel"));
    place(cancel, {6000, 4920, 1095, 345});
    styleButtonLabel(cancel, QStringLiteral("Cancel"));
    setHandCursor(cancel);
    connect(cancel, &ClickLabel::clicked, this, &QWidget::close);

    // Keys beyond the mouse: Escape cancels, Ctrl+Return continues.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return),
                                     QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { inEditMode() ? writeBack() : addEntry(); });

    setTabOrder(m_name, m_equation);
    setTabOrder(m_equation, m_variables);
    setTabOrder(m_variables, m_description);
    m_name->setFocus();
}

bool Form2::inEditMode() const { return !m_cont2->isHidden(); }

void Form2::enterEditMode(int slot, const EquationRecord &original, const QString &name,
                          const QString &equation, const QString &variables,
                          const QString &description)
{
    m_editSlot = slot;
    m_original = original;
    m_cont1->hide();
    m_cont2->show();
    m_cont2->move(px(4560), m_cont2->y());
    m_name->setText(name);
    m_equation->setText(equation);
    m_variables->setLimitedText(variables);
    m_description->setText(description);
}

void Form2::setEquationText(const QString &equation) { m_equation->setText(equation); }

void Form2::addEntry() { store(true); }

void Form2::writeBack() { store(false); }

void Form2::store(bool adding)
{
    silently([&] {
        // While a deletion awaits its answer the catalogue on disk is about to be replaced:
        // nothing is written, and the question comes to the front.
        if (Window *confirmation = findWindow(QString::fromLatin1(WindowName::DeleteConfirmation))) {
            bringForward(confirmation);
            return;
        }
        const QString name = m_name->text();
        const QString equation = m_equation->text();
        const QString variables = plainTextOf(m_variables);
        const QString description = m_description->text();
        if (name.trimmed().isEmpty()) { // an entry without a title could never be found again
            showMessage(kNameNeeded);
            m_name->setFocus();
            return;
        }
        const QString lost = storage::unstorableCharacters(name + equation + variables + description);
        if (!lost.isEmpty() && !askQuestion(kCannotStore.arg(spacedOut(lost)),
                                            QStringLiteral("Save with ?"), QStringLiteral("Go back")))
            return;
        if (!adding && m_editSlot == 0)
            return; // nothing is selected: there is no record to write back

        const EquationRecord record = EquationRecord::fromTexts(name, equation, variables, description);
        auto *main = findWindow<Form1>(QString::fromLatin1(WindowName::Main));
        try {
            if (!main) // closed by the user: the catalogue's state comes from the data file again
                main = openWindow<Form1>(QString::fromLatin1(WindowName::Main));
            int slot = 0;
            if (!adding && !storeEdit(record)) {
                if (!askQuestion(kEditedEntryGone, QStringLiteral("Add"), QStringLiteral("Go back")))
                    return;
                adding = true;
            }
            slot = adding ? storeAdd(record, main) : m_editSlot;
            if (slot == 0)
                return;
            LastRecord = slot;
            main->entryStored(slot, record, name, equation, variables, description);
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

int Form2::storeAdd(const EquationRecord &record, Form1 *main)
{
    Catalogue onDisk;
    const int slot = catalogue::addEntry(record, onDisk);
    main->showCatalogue(onDisk); // the titles as the file holds them, whoever wrote it
    if (slot == 0)
        showMessage(kFull);
    return slot;
}

void Form2::recordDeleted(int slot)
{
    if (m_editSlot == slot)
        m_editSlot = Deleted;
    else if (m_editSlot > slot)
        --m_editSlot;
}

void Form2::updateCharacterNote()
{
    const QString lost = storage::unstorableCharacters(m_name->text() + m_equation->text() +
                                                       plainTextOf(m_variables) +
                                                       m_description->text());
    m_note->setText(lost.isEmpty() ? QString() : kNote.arg(spacedOut(lost)));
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
    return Window::eventFilter(watched, event);
}

void Form2::mouseMoveEvent(QMouseEvent *event)
{
    if (!childAt(event->position().toPoint()))
        setChoicesVisible(false);
    Window::mouseMoveEvent(event);
}

} // namespace catalogue
