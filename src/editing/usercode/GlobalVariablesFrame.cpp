#include "editing/usercode/GlobalVariablesFrame.h"

#include "model/Error.h"
#include "model/Questions.h"
#include "widgets/EditorServices.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The editor of one column: free text, a number, or a choice from a list. A name column checks
// what was typed before it is taken; a refused entry is shown under the cell and stays in edit.
class TCellDelegate : public QStyledItemDelegate
{
public:
    using TCheck = std::function<QString(const QString &)>;

    TCellDelegate(TfrZmienneGlob *page, QAbstractItemView *view)
        : QStyledItemDelegate(view), fPage(page), fView(view)
    {}

    void SetChoices(int column, std::function<QStringList()> choices)
    {
        fChoices[column] = std::move(choices);
    }
    void SetPattern(int column, const QString &pattern) { fPatterns[column] = pattern; }
    void SetCheck(int column, TCheck check) { fChecks[column] = std::move(check); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const int column = index.column();
        if (fChoices.contains(column)) {
            auto *combo = new QComboBox(parent);
            combo->addItems(fChoices.value(column)());
            return combo;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && fPatterns.contains(column))
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(fPatterns.value(column)), line));
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(std::max(0, combo->findText(index.data().toString())));
            return;
        }
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && fPending.isValid() && fPending == index) {
            line->setText(fPendingText);
            fPending = QPersistentModelIndex();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentText());
            return;
        }
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QString text = line->text();
        if (fChecks.contains(index.column())) {
            const QString error = fChecks.value(index.column())(text);
            if (!error.isEmpty()) {
                // Not taken: the cell keeps its value and is edited again with the refused text.
                fPage->ShowRefusal(error, fView->visualRect(index), fView->viewport());
                fPending = QPersistentModelIndex(index);
                fPendingText = text;
                QPointer<QAbstractItemView> view = fView;
                const QPersistentModelIndex again(index);
                QTimer::singleShot(0, fView, [view, again] {
                    if (view && again.isValid()) {
                        view->setCurrentIndex(again);
                        view->edit(again);
                    }
                });
                return;
            }
            fPage->HideRefusal();
        }
        model->setData(index, text);
    }

private:
    TfrZmienneGlob *fPage;
    QAbstractItemView *fView;
    QHash<int, std::function<QStringList()>> fChoices;
    QHash<int, QString> fPatterns;
    QHash<int, TCheck> fChecks;
    mutable QPersistentModelIndex fPending;
    mutable QString fPendingText;
};

QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setCell(QTableWidget *grid, int row, int column, const QString &text, bool editable = true)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

void setCheck(QTableWidget *grid, int row, int column, bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    grid->setItem(row, column, item);
}

bool checked(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

// The function fields show line feeds; the tables keep the controller files' CR LF.
QString fieldText(const QPlainTextEdit *field)
{
    return field->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void setFieldText(QPlainTextEdit *field, const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    field->setPlainText(shown);
}

} // namespace

int TfrZmienneGlob::NameColumn(TGrid grid)
{
    switch (grid) {
    case GridEksport:
        return 1;
    case GridImport:
        return 2;
    default:
        return 0;
    }
}

TfrZmienneGlob::TfrZmienneGlob(QWidget *parent, TProject *project)
    : TProgramEditorFrame(parent, project, nullptr)
{
    fTabs = new QTabWidget(this);
    const QString tabTitles[GridCount] = {QStringLiteral("Zmienne globalne sterownika"),
                                          QStringLiteral("Zmienne ekportowane ze sterownika"),
                                          QStringLiteral("Zmienne importowane do sterownika"),
                                          QStringLiteral("Zmienne użytkownika")};
    const QStringList headers[GridCount] = {
        {QStringLiteral("Nazwa"), QStringLiteral("Typ"), QStringLiteral("Wartość pocz."),
         QStringLiteral("Komentarz")},
        {QStringLiteral("Nr"), QStringLiteral("Nazwa"), QStringLiteral("Wart. pocz."),
         QStringLiteral("Komentarz")},
        {QString(), QStringLiteral("Sterownik"), QStringLiteral("Nazwa"),
         QStringLiteral("Nr zmiennej"), QStringLiteral("Komentarz")},
        {QStringLiteral("Nazwa"), QStringLiteral("Wartość początkowa"), QStringLiteral("Komentarz"),
         QStringLiteral("RO")}};

    for (int g = 0; g < GridCount; ++g) {
        auto *grid = new QTableWidget(0, int(headers[g].size()), this);
        grid->setHorizontalHeaderLabels(headers[g]);
        grid->verticalHeader()->setVisible(false);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        grid->horizontalHeader()->setStretchLastSection(true);
        fGrids[g] = grid;

        auto *delegate = new TCellDelegate(this, grid);
        grid->setItemDelegate(delegate);
        switch (TGrid(g)) {
        case GridGlobalne:
            delegate->SetCheck(0, GlobalNameError);
            delegate->SetChoices(1, [] { return GlobalVariableTypes; });
            grid->setColumnWidth(0, 160);
            grid->setColumnWidth(2, 100);
            break;
        case GridEksport:
            delegate->SetCheck(1, VariableNameError);
            delegate->SetPattern(2, QStringLiteral("-?\\d{0,5}"));
            grid->setColumnWidth(0, 40);
            grid->setColumnWidth(1, 160);
            break;
        case GridImport:
            delegate->SetChoices(1, [this] { return QStringList{QString()} + fSterowniki; });
            delegate->SetCheck(2, VariableNameError);
            delegate->SetPattern(3, QStringLiteral("\\d{0,5}"));
            grid->setColumnWidth(0, 40);
            grid->setColumnWidth(1, 140);
            grid->setColumnWidth(2, 160);
            break;
        case GridUzytkownika:
            delegate->SetCheck(0, VariableNameError);
            delegate->SetPattern(1, QStringLiteral("-?\\d{0,10}"));
            grid->setColumnWidth(0, 160);
            grid->setColumnWidth(1, 130);
            // The description takes the room; the read-only box needs little.
            grid->horizontalHeader()->setStretchLastSection(false);
            grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
            grid->setColumnWidth(3, 40);
            break;
        default:
            break;
        }

        fAdd[g] = new QPushButton(QStringLiteral("Dodaj"), this);
        fRemove[g] = new QPushButton(QStringLiteral("Usuń"), this);
        connect(fAdd[g], &QPushButton::clicked, this, [this, g] { AddRow(TGrid(g)); });
        connect(fRemove[g], &QPushButton::clicked, this, [this, g] { RemoveRow(TGrid(g)); });
        // Every edit of every grid is a change of the page.
        connect(grid, &QTableWidget::itemChanged, this, [this] { SetHasChange(true); });

        auto *tab = new QWidget(this);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(fAdd[g]);
        buttons->addWidget(fRemove[g]);
        buttons->addStretch();
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->addWidget(grid, 1);
        tabLayout->addLayout(buttons);
        fTabs->addTab(tab, tabTitles[g]);
    }

    const QString functionLabels[FunctionCount] = {
        QStringLiteral("Funkcja wywoływana przed obliczeniami:"),
        QStringLiteral("Funkcja wywoływana po obliczeniach:"),
        QStringLiteral("Funkcja wywoływana raz na sekundę:")};
    auto *functions = new QGridLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int f = 0; f < FunctionCount; ++f) {
        fFunctions[f] = new QPlainTextEdit(this);
        fFunctions[f]->setFont(fixed);
        fFunctions[f]->setLineWrapMode(QPlainTextEdit::NoWrap);
        fFunctions[f]->setFixedHeight(fFunctions[f]->fontMetrics().lineSpacing() * 3 + 12);
        fFunctionButtons[f] = new QPushButton(QStringLiteral("..."), this);
        fFunctionButtons[f]->setFixedWidth(32);
        fFunctionButtons[f]->setToolTip(QStringLiteral("Edytor warunków"));
        functions->addWidget(new QLabel(functionLabels[f], this), f * 2, 0, 1, 2);
        functions->addWidget(fFunctions[f], f * 2 + 1, 0);
        functions->addWidget(fFunctionButtons[f], f * 2 + 1, 1, Qt::AlignTop);
        connect(fFunctions[f], &QPlainTextEdit::textChanged, this, [this] { SetHasChange(true); });
        connect(fFunctionButtons[f], &QPushButton::clicked, this,
                [this, f] { EditFunction(TFunction(f)); });
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fTabs, 1);
    layout->addLayout(functions);

    fRefusal = new TRefusalNote(this);
    connect(fTabs, &QTabWidget::currentChanged, this, &TfrZmienneGlob::HideRefusal);
}

QString TfrZmienneGlob::RefusalTitle() const
{
    return fRefusal->Title();
}

QString TfrZmienneGlob::RefusalText() const
{
    return fRefusal->Text();
}

void TfrZmienneGlob::ShowRefusal(const QString &message, const QRect &cell, QWidget *view)
{
    fRefusal->ShowUnder(message, cell, view);
}

void TfrZmienneGlob::HideRefusal()
{
    fRefusal->hide();
}

void TfrZmienneGlob::Execute()
{
    fill(LoadVariablesPage());
}

void TfrZmienneGlob::fill(const TVariablesPage &page)
{
    fUpdatingView = true;
    fSterowniki = page.Sterowniki;
    setFieldText(fFunctions[FunPrzedOblicz], page.FPrzedOblicz);
    setFieldText(fFunctions[FunPoOblicz], page.FPoOblicz);
    setFieldText(fFunctions[FunRazNaSek], page.FRazNaSek);

    QTableWidget *g = fGrids[GridGlobalne];
    g->setRowCount(int(page.Globalne.size()));
    for (int r = 0; r < page.Globalne.size(); ++r) {
        const TGlobalVarRow &v = page.Globalne.at(r);
        setCell(g, r, 0, v.Nazwa);
        setCell(g, r, 1, v.Typ);
        setCell(g, r, 2, v.Initial);
        setCell(g, r, 3, v.Komentarz);
    }
    g = fGrids[GridEksport];
    g->setRowCount(int(page.Eksport.size()));
    for (int r = 0; r < page.Eksport.size(); ++r) {
        const TExportVarRow &v = page.Eksport.at(r);
        setCell(g, r, 1, v.Nazwa);
        setCell(g, r, 2, v.Initial);
        setCell(g, r, 3, v.Komentarz);
    }
    renumber(GridEksport);
    g = fGrids[GridImport];
    g->setRowCount(int(page.Import.size()));
    for (int r = 0; r < page.Import.size(); ++r) {
        const TImportVarRow &v = page.Import.at(r);
        setCell(g, r, 1, v.Sterownik);
        setCell(g, r, 2, v.Nazwa);
        setCell(g, r, 3, v.Numer);
        setCell(g, r, 4, v.Komentarz);
    }
    renumber(GridImport);
    g = fGrids[GridUzytkownika];
    g->setRowCount(int(page.Uzytkownika.size()));
    for (int r = 0; r < page.Uzytkownika.size(); ++r) {
        const TUserVarRow &v = page.Uzytkownika.at(r);
        setCell(g, r, 0, v.Nazwa);
        setCell(g, r, 1, v.Initial);
        setCell(g, r, 2, v.Komentarz);
        setCheck(g, r, 3, v.RO == QLatin1String("Y"));
    }
    fUpdatingView = false;
}

void TfrZmienneGlob::renumber(TGrid grid)
{
    QTableWidget *g = fGrids[grid];
    const bool updating = fUpdatingView;
    fUpdatingView = true; // the numbers follow from the rows; they are no change of their own
    for (int r = 0; r < g->rowCount(); ++r)
        setCell(g, r, 0, QString::number(r + 1), false);
    fUpdatingView = updating;
}

TVariablesPage TfrZmienneGlob::CurrentPage() const
{
    TVariablesPage page;
    page.Sterowniki = fSterowniki;
    page.FPrzedOblicz = fieldText(fFunctions[FunPrzedOblicz]);
    page.FPoOblicz = fieldText(fFunctions[FunPoOblicz]);
    page.FRazNaSek = fieldText(fFunctions[FunRazNaSek]);
    const QTableWidget *g = fGrids[GridGlobalne];
    for (int r = 0; r < g->rowCount(); ++r)
        page.Globalne.append({cell(g, r, 0), cell(g, r, 1), cell(g, r, 2), cell(g, r, 3)});
    g = fGrids[GridEksport];
    for (int r = 0; r < g->rowCount(); ++r)
        page.Eksport.append({cell(g, r, 1), cell(g, r, 2), cell(g, r, 3)});
    g = fGrids[GridImport];
    for (int r = 0; r < g->rowCount(); ++r)
        page.Import.append({cell(g, r, 1), cell(g, r, 2), cell(g, r, 3), cell(g, r, 4)});
    g = fGrids[GridUzytkownika];
    for (int r = 0; r < g->rowCount(); ++r)
        page.Uzytkownika.append({cell(g, r, 0), cell(g, r, 1), cell(g, r, 2),
                                 checked(g, r, 3) ? QStringLiteral("Y") : QStringLiteral("N")});
    return page;
}

void TfrZmienneGlob::GetValidationErrors(QStringList &errors) const
{
    errors.append(VariablesValidationErrors(CurrentPage()));
}

void TfrZmienneGlob::Save(TProgram *)
{
    StoreVariablesPage(CurrentPage());
}

void TfrZmienneGlob::AddRow(TGrid grid)
{
    QTableWidget *g = fGrids[grid];
    if (grid == GridEksport && g->rowCount() >= MaxExportVariables)
        return;
    const int row = g->rowCount();
    fUpdatingView = true;
    g->insertRow(row);
    for (int c = 0; c < g->columnCount(); ++c)
        setCell(g, row, c, QString());
    if (grid == GridGlobalne) {
        setCell(g, row, 1, QStringLiteral("uchar"));
        setCell(g, row, 2, QStringLiteral("0"));
    } else if (grid == GridUzytkownika) {
        setCell(g, row, 1, QStringLiteral("0"));
        setCheck(g, row, 3, false);
    }
    fUpdatingView = false;
    if (grid == GridEksport || grid == GridImport)
        renumber(grid);
    SetHasChange(true);
    g->setCurrentCell(row, NameColumn(grid));
    if (grid == GridGlobalne || grid == GridUzytkownika)
        g->editItem(g->item(row, NameColumn(grid)));
}

void TfrZmienneGlob::RemoveRow(TGrid grid)
{
    QTableWidget *g = fGrids[grid];
    const int row = g->currentRow();
    fUpdatingView = true;
    if (g->rowCount() <= 1) {
        // The grid keeps one row; an empty one is not stored.
        for (int c = 0; c < g->columnCount(); ++c)
            setCell(g, 0, c, QString());
        if (grid == GridUzytkownika)
            setCheck(g, 0, 3, false);
    } else if (row >= 0) {
        g->removeRow(row);
    }
    fUpdatingView = false;
    if (grid == GridEksport || grid == GridImport)
        renumber(grid);
    SetHasChange(true);
}

void TfrZmienneGlob::EditFunction(TFunction function)
{
    QPlainTextEdit *field = fFunctions[function];
    QString text = fieldText(field);
    bool accepted = false;
    try {
        TVariableTablesSwap swap(CurrentPage());
        accepted = EditorServices().EditUserCode(this, TUserCodeKind::Function, text);
    } catch (const TError &e) {
        Questions().error(e.message());
    } catch (const std::exception &e) {
        Questions().error(QString::fromLocal8Bit(e.what()));
    }
    if (accepted)
        setFieldText(field, text);
    SetHasChange(true);
}
