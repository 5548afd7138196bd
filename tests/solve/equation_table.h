#pragma once

// The public table of physics equations beside the repository (two CSV files of the AI Feynman
// benchmark): its rows, and values drawn inside their ranges, for the test and the benchmark
// that solve every variable of every equation.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace equationtable {

struct Variable
{
    QString name;
    double low = 0, high = 0;
};

struct Row
{
    QString file, id, output, formula;
    QList<Variable> variables;

    // The table's formulas are written in Python: ** for powers, arcsin for asin.
    QString formulaText() const
    {
        QString text = formula;
        text.replace(QStringLiteral("**"), QStringLiteral("^"));
        text.replace(QStringLiteral("arcsin"), QStringLiteral("asin"));
        text.replace(QStringLiteral("arccos"), QStringLiteral("acos"));
        return text;
    }
    QString equationText() const { return output + QStringLiteral(" = ") + formulaText(); }
};

// Rows of one CSV file; the columns are found by their names (the two files differ).
inline QList<Row> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    const QStringList header = lines.takeFirst().remove(QChar(0xFEFF)).trimmed().split(u',');
    const qsizetype id = header.indexOf(QStringLiteral("Filename"));
    const qsizetype output = header.indexOf(QStringLiteral("Output"));
    const qsizetype formula = header.indexOf(QStringLiteral("Formula"));
    const qsizetype first = header.indexOf(QStringLiteral("v1_name"));
    QList<Row> rows;
    for (const QString &line : lines) {
        const QStringList cells = line.trimmed().split(u',');
        if (cells.size() <= first)
            continue;
        Row row{QFileInfo(path).fileName(), cells[id], cells[output], cells[formula], {}};
        for (qsizetype c = first; c + 2 < cells.size() && !cells[c].isEmpty(); c += 3)
            row.variables.append({cells[c], cells[c + 1].toDouble(), cells[c + 2].toDouble()});
        rows.append(row);
    }
    return rows;
}

// Both files of the folder: 100 equations and 20 more.
inline QList<Row> read(const QString &folder)
{
    const QDir dir(folder);
    return readFile(dir.filePath(QStringLiteral("FeynmanEquations.csv"))) +
           readFile(dir.filePath(QStringLiteral("BonusEquations.csv")));
}

// A fixed sequence of numbers in [0, 1), the same on every machine and library.
class Draw
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) * 0x1p-53;
    }

private:
    std::uint64_t m_state = 20261213;
};

} // namespace equationtable
