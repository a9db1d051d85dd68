/*
 * Keeps the list of Go engines in the settings and lets the user edit it in a table. ReadEngines
 * and WriteEngines move it between the "Engines" section and a vector, using numbered slots;
 * TFormEngines turns such a vector into rows and Engines() turns the rows back. The dialog itself
 * writes no settings: after OK the caller takes Engines() and passes it on to WriteEngines.
 */
#include "app/EngineList.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Ref.h"
#include "gtp/CommandLine.h"

namespace {

const char* const Section = "Engines";
// Slots are numbered from 1 to MaxEngines, so the keys run from Name1 and Command1 to Name20 and
// Command20.
constexpr int MaxEngines = 20;

}  // namespace

std::vector<TEngineEntry> ReadEngines(const TRefs& refs)
{
    std::vector<TEngineEntry> engines;
    // Count only tells whether a list was ever written; its number is not used below. A stored "0"
    // therefore means a list kept empty on purpose, and GNU Go does not come back.
    const std::string count = refs.ReadString(Section, "Count", "");
    if (count.empty()) {
        const std::string gnugo = DefaultEngineCommand();
        if (!gnugo.empty()) {
            engines.push_back({"GNU Go", gnugo});
        }
        return engines;
    }
    // All slots are visited and those without a command are skipped, so a gap between entries does
    // not end the list.
    for (int i = 1; i <= MaxEngines; ++i) {
        const std::string n = std::to_string(i);
        TEngineEntry e{refs.ReadString(Section, "Name" + n, ""),
                       refs.ReadString(Section, "Command" + n, "")};
        if (!e.Command.empty()) {
            engines.push_back(e);
        }
    }
    return engines;
}

void WriteEngines(TRefs& refs, const std::vector<TEngineEntry>& engines)
{
    refs.WriteString(Section, "Count", std::to_string(engines.size()));
    // Slots behind the end of the list are overwritten with empty text. ReadEngines looks at every
    // slot, so an engine removed from a longer list would otherwise turn up again.
    for (int i = 1; i <= MaxEngines; ++i) {
        const std::string n = std::to_string(i);
        const bool have = i <= static_cast<int>(engines.size());
        refs.WriteString(Section, "Name" + n, have ? engines[i - 1].Name : "");
        refs.WriteString(Section, "Command" + n, have ? engines[i - 1].Command : "");
    }
}

TFormEngines::TFormEngines(const std::vector<TEngineEntry>& engines, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEngines"));
    setWindowTitle(tr("Engines"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(
        tr("Go engines that speak GTP: a name and the command that starts the engine (run "
           "without a shell), for example \"gnugo --mode gtp --level 1\" or \"katago gtp "
           "-model M -config C\"."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("gdEngines"));
    table_->setHorizontalHeaderLabels({tr("Name"), tr("Command line")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);
    for (const TEngineEntry& e : engines) {
        AddRow(e);
    }
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QStringLiteral("btnAddEngine"));
    auto* remove = new QPushButton(tr("&Remove"), this);
    remove->setObjectName(QStringLiteral("btnRemoveEngine"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(add, &QPushButton::clicked, this, [this] {
        AddRow({});
        table_->setCurrentCell(table_->rowCount() - 1, 0);
        // AddRow has put an item into both cells, so there is one to open for editing here.
        table_->editItem(table_->item(table_->rowCount() - 1, 0));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0) {
            table_->removeRow(table_->currentRow());
        }
    });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 300);
}

void TFormEngines::AddRow(const TEngineEntry& entry)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(entry.Name)));
    table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.Command)));
}

std::vector<TEngineEntry> TFormEngines::Engines() const
{
    std::vector<TEngineEntry> engines;
    for (int row = 0; row < table_->rowCount(); ++row) {
        // A cell may have no item; it then counts as empty text.
        auto text = [this, row](int column) {
            QTableWidgetItem* item = table_->item(row, column);
            return item ? item->text().trimmed().toStdString() : std::string();
        };
        TEngineEntry e{text(0), text(1)};
        if (e.Command.empty()) {
            continue;
        }
        if (e.Name.empty()) {
            try {
                // The program's file name becomes the name: "/usr/games/gnugo --mode gtp" gives
                // "gnugo". Without a slash rfind returns npos, npos + 1 wraps to 0, and the whole
                // program text is taken.
                const std::string program = SplitCommandLine(e.Command).front();
                e.Name = program.substr(program.rfind('/') + 1);
            } catch (const TCommandLineError&) {
                // A command line that cannot be split is still kept, under its full text.
                e.Name = e.Command;
            }
        }
        engines.push_back(e);
    }
    return engines;
}
