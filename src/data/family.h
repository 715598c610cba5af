#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The children who play, in "Tolvani.children" beside the list file. They share the list and the
// recordings; each has a number, a picture (one of a few animals) and a name, and a memory and a
// history of its own:
//   Tolvani.child-<number>.progress   what the game remembers of each character (MemoryFile)
//   Tolvani.child-<number>.history    every counted answer, every character written (HistoryFile)
// One line a child, "<number> <animal> <name>", the name to the line's end; lines starting with
// # are notes. A child removed by the parent leaves the list; its two files are renamed to
// <name>.removed-<yyyyMMdd-HHmmss> and stay in the folder.
namespace Family {

enum class Animal { Cat, Dog, Rabbit, Panda, Tiger, Monkey, Fish, Bird };
constexpr int AnimalCount = 8;
QString animalKey(Animal animal); // "cat", as the file holds it

struct Child
{
    int number = 1;
    Animal animal = Animal::Cat;
    QString name;
    bool operator==(const Child &) const = default;
};
using Children = QList<Child>;

QString path();
// The first child's memory is the old Tolvani.progress for as long as that could not be moved.
QString memoryPath(int number);
QString historyPath(int number);
// The memory of the single child of the program's first versions.
QString oldMemoryPath();

struct ParseResult
{
    Children children;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
// `file` names the file in the error, a refused line's (LineFile::RefusedLine).
ParseResult parse(const QByteArray &bytes, const QString &file = {});
QByteArray format(const Children &children);
QString write(const Children &children);

// A number no child has and no file of a child uses.
int freeNumber(const Children &children);
// The picture a new child gets: one no child has, the first of them; once every picture is taken,
// one of those fewest children have.
Animal freeAnimal(const Children &children);
// A name of at most 12 characters with no line break (the file keeps one line a child).
QString cleanName(const QString &name);

struct SettleResult
{
    Children children;
    QString notice; // for the parent: what could not be read or written
};
// Reads the children at the start. Without the file, the family is one child, 宝宝 the cat, whose
// memory is the old Tolvani.progress moved over whole (every line kept), and the file is written.
// A file that cannot be read is renamed to Tolvani.children.bad-<time>, and the children are
// found again from their memory files, so no memory is lost.
SettleResult settle(const QDateTime &now);

// Takes the child out of the list, its files renamed aside; an empty text on success.
QString remove(Children &children, int number, const QDateTime &now);

}
