#include "shell/controls.h"

#include "shell/chrome.h"

#include "shell/accessibility.h"
#include "shell/artwork.h"
#include "storage/fixed_text.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtGui/qtextdocument.h>

#include <algorithm>
#include <limits>

namespace shell {

namespace {

bool pairAt(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

bool markAt(const QString &text, qsizetype i)
{
    const char32_t c =
        pairAt(text, i) ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// How much of the start of a composed text takes at most `room` characters of a field, a line
// break taking `lineBreakCost`; a letter whose accent would not fit is left out with it.
qsizetype fittingStart(const QString &text, int room, int lineBreakCost)
{
    qsizetype i = 0;
    qsizetype whole = 0;
    int used = 0;
    while (i < text.size()) {
        const int cost = text.at(i) == u'\n' ? lineBreakCost : 1;
        if (used + cost > room)
            return whole;
        used += cost;
        i += pairAt(text, i) ? 2 : 1;
        if (i == text.size() || !markAt(text, i))
            whole = i;
    }
    return i;
}

} // namespace

QString storedStart(const QString &text, int room)
{
    const QString c = storage::composedText(text);
    return c.left(fittingStart(c, std::max(room, 0), 1));
}

ClickLabel::ClickLabel(QWidget *parent, const QString &name, const QString &text)
    : QLabel(text, parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText); // captions may be the user's text: never markup
    setFocusPolicy(Qt::StrongFocus);
    installAccessibility();
}

void ClickLabel::activate()
{
    m_clickModifiers = Qt::NoModifier;
    if (acts() && isEnabled())
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            activate();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!showsFocusFrame())
        return;
    // A dotted frame in the label's own text colour shows on every background of the designs.
    QPainter p(this);
    p.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

bool ClickLabel::event(QEvent *event)
{
    // Enter or Space on a focused label-button is its own, before any key of its window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain =
            key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                      key->key() == Qt::Key_Space)) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::Polish)
        return QLabel::event(event);
    // A label that takes the focus would be given an editor's text machinery when it is first
    // polished, as if its text could be selected; this one's text is only shown, and is drawn as
    // any label's is.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    const bool handled = QLabel::event(event);
    setFocusPolicy(policy);
    return handled;
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    m_clickModifiers = event->modifiers();
    if (click)
        emit clicked();
}

ClickLabel *labelButton(QWidget *parent, const LabelButtonDesign &design)
{
    auto *label = new ClickLabel(parent, QString::fromLatin1(design.name),
                                 QString::fromLatin1(design.caption));
    place(label, design.place);
    const QString toolTip = design.toolTip ? QString::fromLatin1(design.toolTip) : QString();
    switch (design.look) {
    case LabelLook::Button:
        styleButtonLabel(label, toolTip);
        break;
    case LabelLook::Command:
        styleCommandLabel(label);
        break;
    case LabelLook::Choice:
        styleChoiceLabel(label);
        label->setKind(ClickLabel::Kind::MenuItem);
        label->setFocusPolicy(Qt::ClickFocus); // reached through its menu, not by Tab
        break;
    case LabelLook::Plain:
        break;
    }
    if (design.look != LabelLook::Button && !toolTip.isEmpty())
        label->setToolTip(toolTip);
    if (design.hand)
        setHandCursor(label);
    return label;
}

QLabel *designLabel(QWidget *parent, const QString &name, const QString &text,
                    const TwipsRect &where, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    place(label, where);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

TitleLabel::TitleLabel(QWidget *parent, const QString &name) : ClickLabel(parent, name)
{
    setFocusPolicy(Qt::NoFocus); // the side-bar takes the keys for its titles
}

void TitleLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    showFitted(this, caption);
    setHandCursor(this, !caption.isEmpty());
}

namespace {

constexpr QChar kEllipsis(0x2026);

// No line of a label holds more characters than this many per pixel of its width; longer texts
// are laid out only as far as that, so a text of any length costs no more than one that fills
// the line a few times over.
constexpr int kCharactersPerPixel = 2;

// The first line of `text` that QTextLayout breaks at `width`, at a word boundary where there is
// one, else at a letter.
QString firstLayoutLine(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    line.setLineWidth(width);
    QString first = text.left(line.textLength());
    layout.endLayout();
    return first;
}

} // namespace

QString fittedLine(const QString &text, const QFont &font, int width)
{
    const QFontMetricsF metrics(font);
    // Only the first line is ever shown, and only as much of it as the width can hold.
    qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        end = text.size();
    const qsizetype bound = static_cast<qsizetype>(std::max(width, 1)) * kCharactersPerPixel + 2;
    const bool whole = end == text.size();
    if (whole && end <= bound && metrics.horizontalAdvance(text) <= width)
        return text;
    QString head = text.left(std::min(end, bound));
    if (head.size() > 0 && head.back().isHighSurrogate())
        head.chop(1);
    const double room = width - metrics.horizontalAdvance(kEllipsis);
    QString line = room > 0 ? firstLayoutLine(head, font, room) : QString();
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line + kEllipsis;
}

void showFitted(QLabel *label, const QString &text)
{
    const QString line = fittedLine(text, label->font(), label->contentsRect().width());
    label->setText(line);
    label->setToolTip(line == text ? QString() : plainToolTip(text));
}

QString plainToolTip(const QString &text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void TitleLabel::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TitleLabel::setMarked(bool marked)
{
    if (m_marked != marked) {
        m_marked = marked;
        update();
    }
}

void TitleLabel::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    QPalette p = palette();
    if (chosen) {
        m_plainText = p.color(QPalette::WindowText);
        p.setColor(QPalette::WindowText, Palette::DarkTeal);
        p.setColor(QPalette::Window, Palette::Cream);
    } else {
        p.setColor(QPalette::WindowText, m_plainText);
    }
    setPalette(p);
    setAutoFillBackground(chosen);
    update();
}

TitleStrip::TitleStrip(QWidget *parent, bool border) : QWidget(parent), m_border(border)
{
    setObjectName(QStringLiteral("Picture2"));
    setCursor(Qt::SizeAllCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TitleStrip::mousePressEvent(QMouseEvent *event)
{
    m_x0 = static_cast<float>(twips(event->position().x()));
    m_y0 = static_cast<float>(twips(event->position().y()));
    event->accept();
}

void TitleStrip::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    const double x = twips(event->position().x());
    const double y = twips(event->position().y());
    QWidget *win = window();
    const double left = twips(win->x()) - (double(m_x0) - x);
    win->move(px(left), win->y());
    const double top = twips(win->y()) - (double(m_y0) - y);
    win->move(win->x(), px(top));
}

void TitleStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::DarkTeal);
    if (m_border) {
        p.setPen(Palette::Black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

LineControl::LineControl(QWidget *parent, const QString &name, const TwipsLine &line,
                         const QColor &colour)
    : QWidget(parent), m_colour(colour)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPoint a(px(line.x1), px(line.y1));
    const QPoint b(px(line.x2), px(line.y2));
    const QPoint corner(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    setGeometry(corner.x(), corner.y(), std::abs(a.x() - b.x()) + 1, std::abs(a.y() - b.y()) + 1);
    m_from = a - corner;
    m_to = b - corner;
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_colour, 1));
    p.drawLine(m_from, m_to);
}

ShapeControl::ShapeControl(QWidget *parent, const QString &name, Kind kind, const QColor &border,
                           const QColor &fill)
    : QWidget(parent), m_kind(kind), m_border(border), m_fill(fill)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_border, 1));
    p.setBrush(m_fill.isValid() ? QBrush(m_fill) : Qt::NoBrush);
    if (m_kind == Kind::Rectangle) {
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const int d = width() - 1;
    p.drawEllipse(QRectF(0.5, (height() - d) / 2.0, d - 0.5, d - 0.5));
}

LimitedTextEdit::LimitedTextEdit(QWidget *parent, const QString &name, int limit)
    : QPlainTextEdit(parent), m_limit(limit)
{
    setObjectName(name);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceLimit(position, added); });
}

int LimitedTextEdit::storedLength(const QString &text)
{
    return static_cast<int>(storage::storedLength(text)) + static_cast<int>(text.count(u'\n'));
}

int LimitedTextEdit::room() const { return m_limit - storedLength(plainTextOf(this)); }

QString LimitedTextEdit::cleaned(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            kept.append(u'\n');
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7F)) {
            kept.append(c);
        } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            kept.append(u'\n');
        }
    }
    return kept;
}

void LimitedTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString text = storage::composedText(cleaned(source->text()));
    const QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    const int room = m_limit - storedLength(plainTextOf(this)) + storedLength(selected);
    const qsizetype kept = fittingStart(text, std::max(room, 0), 2);
    insertPlainText(text.left(kept));
    if (kept < text.size())
        emit refused(text.mid(kept), false);
}

void LimitedTextEdit::setLimitedText(const QString &text) { setPlainText(text); }

void LimitedTextEdit::enforceLimit(int position, int added)
{
    if (m_cutting || added <= 0)
        return;
    const QString text = plainTextOf(this);
    int excess = storedLength(text) - m_limit;
    if (excess <= 0)
        return;
    // Take back the end of what was just put in, until the text fits.
    int end = std::min<int>(position + added, static_cast<int>(text.size()));
    int start = end;
    while (excess > 0 && start > position) {
        --start;
        if (text[start].isLowSurrogate() && start > position)
            --start;
        excess -= text[start] == u'\n' ? 2 : 1;
    }
    m_cutting = true;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_cutting = false;
    setTextCursor(cursor);
    emit refused(text.mid(start, end - start), added == 1);
}

} // namespace shell

namespace shell {

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    const QString before = input.left(pos);
    const QString clean = cleaned(input);
    if (clean != input) {
        pos = static_cast<int>(cleaned(before).size());
        input = clean;
    }
    return Acceptable;
}

QString OneLineValidator::cleaned(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // a CR LF pair is one break, one space
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            kept.append(u' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept.append(c);
    }
    return kept;
}

void acceptOneLineText(QLineEdit *box) { box->setValidator(new OneLineValidator(box)); }

// A field box's rule: one line, and no more than its field holds. Of a change that would not fit,
// the part put in is cut to the room left; the box then says what was left out.
class FieldValidator : public QValidator
{
public:
    explicit FieldValidator(FieldBox *box) : QValidator(box), m_box(box) {}

    State validate(QString &input, int &pos) const override
    {
        QString text = OneLineValidator::cleaned(input);
        if (storage::storedLength(text) <= m_box->m_limit) {
            if (text != input) {
                pos = static_cast<int>(OneLineValidator::cleaned(input.left(pos)).size());
                input = text;
            }
            return Acceptable;
        }
        // What was put in ends at the cursor (typing, a paste, a whole new text alike): after it
        // stands what was there before; before it, what the text shares with the old one. A
        // match that only happens to continue into the new part is not shared.
        const QString before = storage::composedText(m_box->m_accepted);
        text = storage::composedText(text);
        const qsizetype cursor = std::min(
            storage::composedText(OneLineValidator::cleaned(input.left(pos))).size(), text.size());
        qsizetype tail = std::max<qsizetype>(0, text.size() - cursor);
        if (tail > before.size() || before.right(tail) != text.right(tail))
            tail = 0;
        qsizetype head = 0;
        const qsizetype headRoom = std::min(cursor, before.size() - tail);
        while (head < headRoom && before.at(head) == text.at(head))
            ++head;
        while (head > 0 && text.at(head - 1).isHighSurrogate())
            --head;
        const QString added = text.mid(head, text.size() - head - tail);
        const QString kept = text.left(head) + text.right(tail);
        const qsizetype fits =
            fittingStart(added, m_box->m_limit - static_cast<int>(storage::storedLength(kept)), 1);
        input = text.left(head) + added.left(fits) + text.right(tail);
        pos = static_cast<int>(head + fits);
        const QString leftOut = added.mid(fits);
        const bool typed = storage::storedLength(added) == 1;
        emit m_box->refused(leftOut, typed);
        return Acceptable;
    }

private:
    FieldBox *m_box;
};

FieldBox::FieldBox(QWidget *parent, const QString &name, int limit)
    : QLineEdit(parent), m_limit(limit)
{
    setObjectName(name);
    // Any paste reaches the rule whole, so that what is left out of it is named whole too.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_accepted = text; });
    connect(this, &FieldBox::refused, this, [] { QApplication::beep(); });
    setValidator(new FieldValidator(this));
}

QString plainTextOf(const QPlainTextEdit *box)
{
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

namespace {

// Keeps a label's picture at the density of its screen.
class PictureKeeper : public QObject
{
public:
    PictureKeeper(QLabel *label, const char *fileName) : QObject(label), m_fileName(fileName)
    {
        label->installEventFilter(this);
        update(label);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
            update(static_cast<QLabel *>(watched));
        return false;
    }

private:
    void update(QLabel *label)
    {
        const double scale = Artwork::pictureScale(label->devicePixelRatioF());
        if (scale == m_scale)
            return;
        m_scale = scale;
        label->setPixmap(Artwork::picture(m_fileName, scale));
    }

    const char *m_fileName;
    double m_scale = 0;
};

} // namespace

void showPicture(QLabel *label, const char *fileName) { new PictureKeeper(label, fileName); }

} // namespace shell
