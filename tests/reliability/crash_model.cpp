#include "crash_model.h"

#include "storage/equation_record.h"

namespace crashmodel {

namespace {

constexpr int SlotCount = 15;

// Plain letters, the characters of an equation, and a few that the code page holds in one byte
// above 127, so records differ in every byte position that matters.
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789 =+-*/^()._\u00e9\u00fc\u00b2\u20ac\u00b5");

int uniform(std::mt19937_64 &rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

QString text(std::mt19937_64 &rng, int minLength, int maxLength)
{
    const int length = uniform(rng, minLength, maxLength);
    QString out;
    for (int i = 0; i < length; ++i)
        out += kAlphabet[uniform(rng, 0, static_cast<int>(kAlphabet.size()) - 1)];
    return out;
}

} // namespace

Op nextOp(std::mt19937_64 &rng, int count, int round, int serial)
{
    Op op;
    const int roll = uniform(rng, 0, 99);
    if (count == 0 || (count < SlotCount && roll < 40))
        op.kind = Op::Kind::Add;
    else if (roll < 70)
        op.kind = Op::Kind::Edit;
    else if (roll < 92 || count >= SlotCount)
        op.kind = Op::Kind::Delete;
    else
        op.kind = Op::Kind::CancelDelete;
    if (op.kind != Op::Kind::Add)
        op.slot = uniform(rng, 1, count);
    // Names are unique over the whole run, so a record in the wrong place is always seen. Some
    // texts are longer than their fields and are cut when stored.
    op.name = QStringLiteral("R%1-%2 %3").arg(round).arg(serial).arg(text(rng, 0, 50));
    // An equation the user can edit: all spaces would be stored blank, and Edit refuses a blank
    // equation with its message.
    op.equation = text(rng, 1, 60);
    if (op.equation.trimmed().isEmpty())
        op.equation[0] = QLatin1Char('=');
    op.variables = text(rng, 0, 30) + (uniform(rng, 0, 1) ? QStringLiteral("\n") : QString()) +
                   text(rng, 0, 30);
    op.description = text(rng, 0, 40);
    return op;
}

QByteArray recordFor(const Op &op)
{
    const auto r =
        storage::EquationRecord::fromTexts(op.name, op.equation, op.variables, op.description);
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

Catalogue catalogueAfter(const Catalogue &before, const Op &op)
{
    Catalogue after = before;
    const auto at = static_cast<std::size_t>(op.slot - 1);
    switch (op.kind) {
    case Op::Kind::Add:
        after.push_back(recordFor(op));
        break;
    case Op::Kind::Edit:
        after[at] = recordFor(op);
        break;
    case Op::Kind::Delete:
        after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    case Op::Kind::CancelDelete:
        break;
    }
    return after;
}

QByteArray bytesOf(const Catalogue &c)
{
    QByteArray out;
    for (const QByteArray &r : c)
        out += r;
    return out;
}

Catalogue catalogueOf(const QByteArray &bytes)
{
    Catalogue c;
    const qsizetype length = storage::EquationRecordLength;
    for (qsizetype at = 0; at + length <= bytes.size(); at += length)
        c.push_back(bytes.mid(at, length));
    return c;
}

const char *kindName(Op::Kind kind)
{
    switch (kind) {
    case Op::Kind::Add:
        return "add";
    case Op::Kind::Edit:
        return "edit";
    case Op::Kind::Delete:
        return "delete";
    case Op::Kind::CancelDelete:
        return "cancelled delete";
    }
    return "?";
}

} // namespace crashmodel
