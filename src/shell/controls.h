#pragma once

#include "shell/chrome.h"

#include <QColor>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <QWidget>

// The small controls the designs are built from, beyond Qt's own.
namespace shell {

// A label that acts on a click (press and release of the left button over it). It keeps the
// mouse events it gets, so a press on it never drags the strip it lies on. With the keyboard
// focus it shows a focus frame, and Enter or Space act as a click. To assistive technology it is
// what it acts as (a push button, a link, a menu item) with a press action that does exactly
// what the click does.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Kind { Button, Link, MenuItem };

    explicit ClickLabel(QWidget *parent, const QString &name, const QString &text = {});

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    // The key that acts on it from anywhere in its window, as reported to assistive technology.
    QKeySequence shortcut() const { return m_shortcut; }
    void setShortcut(const QKeySequence &keys) { m_shortcut = keys; }
    // The text it stands for, for assistive technology: all of it, even when the label shows a
    // part.
    virtual QString fullText() const { return text(); }
    // Whether it acts at all: an empty title slot is no button, nor a caption that only keeps
    // the presses on it from dragging its strip.
    virtual bool acts() const { return !m_inert; }
    void setInert()
    {
        m_inert = true;
        setFocusPolicy(Qt::NoFocus);
    }
    virtual bool isSelected() const { return false; }

    // What a click does, for the keyboard and for assistive technology.
    void activate();
    // The keys held down at the last click (none when it was activated otherwise): Ctrl or
    // Shift with a click on a title adds to what is chosen.
    Qt::KeyboardModifiers clickModifiers() const { return m_clickModifiers; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    // Whether the focus frame is drawn now.
    virtual bool showsFocusFrame() const { return hasFocus(); }

private:
    bool m_pressed = false;
    bool m_inert = false;
    Kind m_kind = Kind::Button;
    QKeySequence m_shortcut;
    Qt::KeyboardModifiers m_clickModifiers;
};

// How a label that acts on a click looks.
enum class LabelLook {
    Button,  // the system's window colours, a single-line border, centred Arial 9.75
    Command, // white bold Arial 9.75 on a dark title strip
    Choice,  // a menu item: silver, bordered, Arial 8.25, hidden until its menu opens
    Plain,   // as the window's own design sets it
};

// One label that acts on a click, as a design table gives it.
struct LabelButtonDesign
{
    const char *name;
    const char *caption;
    TwipsRect place;
    LabelLook look = LabelLook::Button;
    const char *toolTip = nullptr;
    bool hand = true; // the hand pointer while the pointer is over it
};
ClickLabel *labelButton(QWidget *parent, const LabelButtonDesign &design);

// A plain label of a design at its place (twips): transparent, its text from the top left and
// wrapped at word boundaries within its width.
QLabel *designLabel(QWidget *parent, const QString &name, const QString &text,
                    const TwipsRect &where, const QFont &font);

// A title slot of the side-bar: shows the hand pointer exactly while its caption is not empty
// (a caption of spaces counts as not empty).
class TitleLabel : public ClickLabel
{
    Q_OBJECT
public:
    TitleLabel(QWidget *parent, const QString &name);
    // The whole caption; the label shows the first line of it that fits, at a word boundary,
    // and the whole in its tooltip when it is cut.
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    QString fullText() const override { return m_caption; }

    bool acts() const override { return !caption().isEmpty(); }
    bool isSelected() const override { return m_selected; }
    void setSelected(bool selected);
    // The side-bar's keyboard cursor: framed while the side-bar has the focus.
    void setMarked(bool marked);
    // One of several titles chosen together: shown in the side-bar's colours swapped, cream with
    // dark teal text.
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

protected:
    bool showsFocusFrame() const override { return m_marked; }

private:
    QString m_caption;
    bool m_selected = false;
    bool m_marked = false;
    bool m_chosen = false;
    QColor m_plainText; // the text colour while not chosen
};

// The first line of `text` that fits `width` pixels in `font`, broken at a word boundary as the
// designs' labels break their captions (a single word wider than the line is cut at a letter).
// A text that does not fit whole ends with "…" where it was cut. The work grows with the length
// of what fits, not with the square of the text's length.
QString fittedLine(const QString &text, const QFont &font, int width);

// Shows `text` in a one-line label, cut to its first line that fits, with the whole text in the
// tooltip (as plain text) when it is cut.
void showFitted(QLabel *label, const QString &text);

// A tooltip that shows `text` as it is, never as markup.
QString plainToolTip(const QString &text);

// Shows one of the program's pictures in a label, drawn for the density of the screen the label
// is on, and draws it anew when the window moves to a screen of another density.
void showPicture(QLabel *label, const char *fileName);

// The dark title strip by which a borderless window is dragged. A press of any buttons records
// where the strip was grabbed; a move with the left button alone moves the window so that the
// grabbed point follows the pointer, first sideways, then up or down.
class TitleStrip : public QWidget
{
    Q_OBJECT
public:
    TitleStrip(QWidget *parent, bool border = false);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The drag origin, in twips from the strip's corner. Single precision, as the design's own
    // coordinates were held: the rounding of a long drag then matches the window's own.
    float m_x0 = 0;
    float m_y0 = 0;
    bool m_border;
};

// A straight line between two points of the design (twips), one pixel wide.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    LineControl(QWidget *parent, const QString &name, const TwipsLine &line, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from;
    QPoint m_to;
    QColor m_colour;
};

// A rectangle outline, or a circle as wide as its box and centred in it.
class ShapeControl : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Rectangle, Circle };
    ShapeControl(QWidget *parent, const QString &name, Kind kind, const QColor &border,
                 const QColor &fill = QColor());

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_border;
    QColor m_fill;
};

// What a one-line box takes: no control characters. Line breaks become spaces, the others are
// dropped, whether typed, pasted or dropped.
class OneLineValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    static QString cleaned(const QString &text);
};
void acceptOneLineText(QLineEdit *box);

// The longest start of `text` that takes at most `room` characters of a field, never splitting a
// character (a pair of surrogates, a letter and its accent).
QString storedStart(const QString &text, int room);

// A one-line box that holds no more than its field of the data file: a character typed into a
// full box is refused with a short sound, and of a paste (or of a text the program puts in) only
// what fits is kept. Each time it says what was left out.
class FieldBox : public QLineEdit
{
    Q_OBJECT
public:
    FieldBox(QWidget *parent, const QString &name, int limit);
    int limit() const { return m_limit; }

signals:
    // `leftOut` was not taken: a typed character, or the end of a paste.
    void refused(const QString &leftOut, bool typed);

private:
    friend class FieldValidator;
    int m_limit;
    QString m_accepted; // the text as it stood before the change being checked
};

// The text of a multi-line box as the user sees it: no-break spaces stay no-break spaces (the
// box's own plain-text conversion turns them into plain spaces), lines are separated by a line
// feed.
QString plainTextOf(const QPlainTextEdit *box);

// A multi-line text box that holds at most `limit` characters as they are stored, a line break
// counting as two (carriage return and line feed). Typing, pasting and dropping stop at the limit,
// with a short sound, and it says what was left out.
class LimitedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    LimitedTextEdit(QWidget *parent, const QString &name, int limit);
    static int storedLength(const QString &text);
    int limit() const { return m_limit; }
    // Characters the box can still take.
    int room() const;
    // Puts `text` in the box, cut to the limit.
    void setLimitedText(const QString &text);
    // What the box keeps of pasted or dropped text: line breaks (as line feeds) and tabs; other
    // control characters are dropped.
    static QString cleaned(const QString &text);

signals:
    void refused(const QString &leftOut, bool typed);

protected:
    // Pasted and dropped text is cleaned and cut to the room left before it goes in, as one step
    // that Undo takes back whole.
    void insertFromMimeData(const QMimeData *source) override;

private:
    void enforceLimit(int position, int added);
    int m_limit;
    bool m_cutting = false;
};

} // namespace shell
