#include "shell/controls.h"

#include "shell/chrome.h"

#include "shell/accessibility.h"
#include "shell/artwork.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QtGui/qtextdocument.h>

#include <algorithm>

namespace shell {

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

QString firstLineThatFits(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString line;
    for (const QString &word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(longer) > width)
            break;
        line = longer;
    }
    if (!line.trimmed().isEmpty())
        return line;
    // One word wider than the line: as much of it as fits.
    qsizetype n = text.size();
    while (n > 1 && metrics.horizontalAdvance(text.left(n)) > width)
        --n;
    return text.left(n);
}

void showFitted(QLabel *label, const QString &text)
{
    const QString line =
        firstLineThatFits(text, label->fontMetrics(), label->contentsRect().width());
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
    return static_cast<int>(text.size() + text.count(u'\n'));
}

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
    QString text = cleaned(source->text());
    const QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    int room = m_limit - storedLength(plainTextOf(this)) + storedLength(selected);
    qsizetype keep = 0;
    while (keep < text.size()) {
        const int cost = text.at(keep) == u'\n' ? 2 : 1;
        if (cost > room)
            break;
        room -= cost;
        ++keep;
    }
    text.truncate(keep);
    insertPlainText(text);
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
        excess -= text[start] == u'\n' ? 2 : 1;
    }
    m_cutting = true;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_cutting = false;
    setTextCursor(cursor);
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
