#pragma once

#include <QByteArray>
#include <QString>

#include <random>
#include <vector>

// The catalogue operations the crash harness drives through the real windows, and what each one
// does to the data file. The child that performs them and the parent that checks the file after
// a kill draw the same operations from the same seed, so the parent knows the catalogue before
// and after every operation without asking the child.
namespace crashmodel {

using Catalogue = std::vector<QByteArray>; // the data file, one 212-byte record an entry

struct Op
{
    enum class Kind { Add, Edit, Delete, CancelDelete };
    Kind kind = Kind::Add;
    int slot = 0; // Edit, Delete, CancelDelete: the selected slot
    QString name, equation, variables, description;
};

// Operation number `serial` of round `round`, valid for a catalogue of `count` records that all
// have a name (so the next free slot is count + 1).
Op nextOp(std::mt19937_64 &rng, int count, int round, int serial);

// The catalogue after `op`.
Catalogue catalogueAfter(const Catalogue &before, const Op &op);

QByteArray recordFor(const Op &op);
QByteArray bytesOf(const Catalogue &c);
Catalogue catalogueOf(const QByteArray &bytes); // whole records only
const char *kindName(Op::Kind kind);

} // namespace crashmodel
