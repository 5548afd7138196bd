/*
 * Draws entries as stacked, word-wrapped text blocks on a paged device. writePdf sets up an A4 PDF
 * writer at 300 dpi with 20 mm margins and passes it to paintEntries, which other paged devices
 * can also be given. paintEntries carries one vertical position from entry to entry through
 * drawEntry. drawEntry measures all of an entry's blocks before drawing any, so that it can move
 * the whole entry to a new page, then draws them and a rule beneath.
 */
#include "exchange/pdf_format.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace exchange {

namespace {

// The dots per inch of the PDF. With it, the sixth-of-an-inch gap in drawEntry is 50 dots.
constexpr int kResolution = 300; // dots per inch of the PDF's coordinates

// One paragraph of an entry, drawn in its own font.
struct Block
{
    QString text;
    QFont font;
};

// The name and the equation are kept even when blank. The variables are tested trimmed but kept
// untrimmed, so the leading spaces and inner blank lines of the definition stay as they are.
QList<Block> blocksOf(const Entry &e)
{
    QFont name(QStringLiteral("Arial"), 14, QFont::Bold);
    QFont equation(QStringLiteral("Arial"), 12);
    QFont variables(QStringLiteral("Arial Narrow"), 10);
    QFont description(QStringLiteral("Verdana"), 9);
    description.setItalic(true);
    QList<Block> blocks{{e.name.trimmed(), name}, {e.equation.trimmed(), equation}};
    if (!e.variables.trimmed().isEmpty())
        blocks.append({e.variables, variables});
    if (!e.description.trimmed().isEmpty())
        blocks.append({e.description.trimmed(), description});
    return blocks;
}

// Draws one entry from `top` down and returns where the next one begins; starts a new page first
// when the entry would not fit on this one below the top.
int drawEntry(QPainter &painter, QPagedPaintDevice &device, const Entry &e, int top)
{
    const QRect page = painter.viewport();
    const int gap = device.logicalDpiY() / 6; // a sixth of an inch between entries
    const QList<Block> blocks = blocksOf(e);
    QList<QRect> boxes;
    int height = 0;
    for (const Block &b : blocks) {
        painter.setFont(b.font);
        // Each block is measured word-wrapped at the full page width, the same rule used to draw
        // it, so the summed height is what the drawing will take.
        boxes << painter.boundingRect(QRect(0, 0, page.width(), page.height()), Qt::TextWordWrap,
                                      b.text);
        height += boxes.last().height();
    }
    // The top > 0 test keeps an entry that is taller than a page from asking for a new page when
    // it already starts at the top. Such an entry is drawn there whole.
    if (top > 0 && top + height > page.height()) {
        device.newPage();
        top = 0;
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // The font is set again because the measuring loop left the last block's font on the
        // painter.
        painter.setFont(blocks.at(i).font);
        const QRect box(0, top, page.width(), boxes.at(i).height());
        painter.drawText(box, Qt::TextWordWrap, blocks.at(i).text);
        top += box.height();
    }
    top += gap;
    // The rule lies halfway across the gap: with a gap of 50 dots, it is 25 dots above the next
    // entry's top.
    painter.drawLine(0, top - gap / 2, page.width(), top - gap / 2);
    return top;
}

} // namespace

bool paintEntries(const Entries &entries, QPagedPaintDevice &device, QString &error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("The page cannot be drawn on.");
        return false;
    }
    int top = 0;
    for (const Entry &e : entries)
        top = drawEntry(painter, device, e, top);
    // A failure reported by end() is returned as false. writePdf then replaces the error with its
    // own sentence. With no entries, the painter only begins and ends.
    return painter.end();
}

bool writePdf(const Entries &entries, const QString &path, QString &error)
{
    // QFont and QPainter need a QGuiApplication, so a plain QCoreApplication is refused here
    // before the writer is made.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        error = QStringLiteral("A PDF is drawn only where the program runs with its display "
                               "libraries.");
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Equations"));
    writer.setCreator(QCoreApplication::applicationName());
    if (paintEntries(entries, writer, error))
        return true;
    error = QStringLiteral("%1 cannot be written.").arg(path);
    return false;
}

} // namespace exchange
