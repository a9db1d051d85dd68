#pragma once
// The Go engines the user has named (Option > Engines...): a name and a command line each,
// kept in OAK.INI ("[Engines]": Name1, Command1 ...). GNU Go is on the list until the user
// keeps a list of his own, when it is installed.

#include <QDialog>
#include <string>
#include <vector>

class QTableWidget;
class TRefs;

struct TEngineEntry {
    std::string Name;     // UTF-8
    std::string Command;  // UTF-8, as typed

    bool operator==(const TEngineEntry& o) const { return Name == o.Name && Command == o.Command; }
};

std::vector<TEngineEntry> ReadEngines(const TRefs& refs);
void WriteEngines(TRefs& refs, const std::vector<TEngineEntry>& engines);

// The list as a table of names and command lines, with Add and Remove; OK keeps it.
// Entries without a command are dropped; an unnamed one is named after its program.
class TFormEngines : public QDialog {
    Q_OBJECT

public:
    TFormEngines(const std::vector<TEngineEntry>& engines, QWidget* parent = nullptr);
    std::vector<TEngineEntry> Engines() const;
    QTableWidget* Table() const { return table_; }
    void AddRow(const TEngineEntry& entry);

private:
    QTableWidget* table_;
};
