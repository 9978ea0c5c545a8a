/*
 * Builds and runs the modal window that edits the program list: a programs grid with add, remove
 * and clone buttons above a tab page holding the schedule grid and the switching-function editor.
 * Both grids are table models over the one working copy fData, and every edit or command changes
 * only that copy. Each command changes fData first, then reloads or refreshes the affected models
 * and marks the window modified. Store commits any open cell editor, and only when none refuses
 * does it write fData back. The two confirmation dialogs are reached through a replaceable holder,
 * so a test can answer them instead.
 */
#include "editing/programs/ProgramListWindow.h"

#include "editing/programs/NewProgramDialog.h"
#include "editing/programs/ProgramListTableModels.h"
#include "editing/usercode/CodeEditorFrame.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "widgets/CheckedCellWidget.h"
#include "widgets/RefusalNoteWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Default answers, taken from the real modal dialogs.
class TDialogQuestions final : public TProgramListQuestions
{
public:
    std::optional<int> NewProgramType(QWidget *parent) override
    {
        // Cancelling gives nullopt, so AddProgram stops before it touches fData.
        TNowyProg dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.ProgramType();
    }
    bool RemoveScheduleRows(QWidget *parent) override
    {
        TRemoveProgramConfirmForm dialog(parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

// A function-local static holds the single installed implementation; each command reads it at the
// moment it runs, so a replacement takes effect from the next command on.
std::unique_ptr<TProgramListQuestions> &CurrentQuestions()
{
    static std::unique_ptr<TProgramListQuestions> questions = std::make_unique<TDialogQuestions>();
    return questions;
}

// A refused name shows the balloon's title above the reason. A typed name is at most ten
// characters long; a longer one the tool gave (a clone's) stays whole while it is edited.
class TNameCellDelegate : public TCheckedCellDelegate
{
public:
    using TCheckedCellDelegate::TCheckedCellDelegate;

    // The limit is the larger of MaxNameLength and the current name's length, because setText
    // would cut a longer name down to the limit: a 12-character clone name gets a limit of 12,
    // while a 7-character one gets MaxNameLength.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        const QString name = index.data(Qt::EditRole).toString();
        line->setMaxLength(qMax(int(TProgramListData::MaxNameLength), int(name.size())));
        line->setText(name);
    }

protected:
    // The base filter decides whether the event is handled; the balloon appears only then, and
    // only when the editor carries tool tip text, which becomes the escaped reason under the bold
    // title, placed at the editor's lower left corner.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const bool handled = TCheckedCellDelegate::eventFilter(object, event);
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (handled && editor && !editor->toolTip().isEmpty())
            QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())),
                               QStringLiteral("<b>%1</b><br>%2")
                                   .arg(InvalidValueTitle, editor->toolTip().toHtmlEscaped()),
                               editor);
        return handled;
    }
};

// A schedule time is typed into the mask "99:99"; an invalid one beeps and empties the cell.
class TTimeCellDelegate : public TCheckedCellDelegate
{
public:
    using TCheckedCellDelegate::TCheckedCellDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = TCheckedCellDelegate::createEditor(parent, option, index);
        // In a Qt input mask "9" requires an ASCII digit, so the colon is fixed and only four
        // digits can be typed.
        static_cast<QLineEdit *>(editor)->setInputMask(QStringLiteral("99:99"));
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const bool handled = TCheckedCellDelegate::eventFilter(object, event);
        auto *editor = qobject_cast<QLineEdit *>(object);
        // This is limited to key presses, so other events the base filter handles while a reason
        // is set neither beep nor clear the text.
        if (handled && editor && !editor->toolTip().isEmpty() &&
            event->type() == QEvent::KeyPress) {
            QApplication::beep();
            editor->clear();
        }
        return handled;
    }
};

// A spin edit 0..250. A stored value it cannot show (a cycle of 255 from a file) stays until the
// user changes the number.
class TSpinCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The "edited" flag records whether the user changed the value; setModelData writes back only
    // when it is set.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *spin = new QSpinBox(parent);
        spin->setRange(0, TProgramsTableModel::MaxCycle);
        spin->setFrame(false);
        connect(spin, &QSpinBox::valueChanged, spin, [spin] { spin->setProperty("edited", true); });
        return spin;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *spin = static_cast<QSpinBox *>(editor);
        // Signals are blocked so that loading the stored value does not set the flag; a stored 255
        // is clamped to 250 for display, and without the flag closing the editor would write that
        // 250 back.
        const QSignalBlocker block(spin);
        spin->setValue(index.data(Qt::EditRole).toInt());
        spin->setProperty("edited", false);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *spin = static_cast<QSpinBox *>(editor);
        // interpretText brings a typed but not yet committed number into value(), which emits
        // valueChanged and so sets the flag before it is read.
        spin->interpretText();
        if (spin->property("edited").toBool())
            model->setData(index, spin->value(), Qt::EditRole);
    }
};

// Two header rows: every day's name over its two columns, then "GG:MM" and "Program". A day's
// name dragged onto another day copies the day.
class TScheduleHeader : public QHeaderView
{
public:
    // Called with the dragged day and the day it was dropped on, both counted from 0.
    std::function<void(int from, int to)> DayDropped;

    explicit TScheduleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    // The header is two rows of this height: the day names, then the column labels.
    int RowHeight() const { return fontMetrics().height() + 8; }
    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(2 * RowHeight());
        return size;
    }
    // The day whose name is at the point, -1 outside the names' row.
    int DayAt(const QPoint &pos) const
    {
        const int column = logicalIndexAt(pos);
        // With RowHeight 24, a press at y 10 over section 5 gives day 2, while one at y 30 gives
        // -1.
        return pos.y() < RowHeight() && column >= 0 ? column / 2 : -1;
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The source day is remembered only for a left press in the names' row; any other press
        // leaves dragC at -1, so its release copies nothing.
        dragC = event->button() == Qt::LeftButton ? DayAt(event->position().toPoint()) : -1;
        if (dragC >= 0)
            setCursor(Qt::DragCopyCursor);
        QHeaderView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int from = dragC;
        dragC = -1;
        unsetCursor();
        QHeaderView::mouseReleaseEvent(event);
        // The drop day comes from the release point; a drop outside every section (-1), on the
        // same day or with no callback set does nothing.
        const int column = logicalIndexAt(event->position().toPoint());
        if (from >= 0 && column >= 0 && column / 2 != from && DayDropped)
            DayDropped(from, column / 2);
    }
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        painter->save();
        // The day's name is drawn by both of its sections, each within its own bounds.
        painter->setClipRect(rect);
        const int top = RowHeight();
        painter->fillRect(rect, palette().button());
        // first is the day's even section, and the name box runs from its left edge to the right
        // edge of first + 1; for section 5 that is sections 4 and 5, and the clip keeps each
        // section to its own half of the text.
        const int first = logical - logical % 2;
        const int left = sectionViewportPosition(first);
        const int right = sectionViewportPosition(first + 1) + sectionSize(first + 1);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(QRect(left, rect.top(), right - left, top), Qt::AlignCenter,
                          TfProgramy::DayName(logical / 2));
        const QRect lower(rect.left(), rect.top() + top, rect.width(), rect.height() - top);
        painter->drawText(lower, Qt::AlignCenter,
                          logical % 2 == 0 ? QStringLiteral("GG:MM") : QStringLiteral("Program"));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(lower.topLeft(), lower.topRight());
        // Inside a day the separator stops under its name.
        const int lineTop = logical % 2 == 0 ? lower.top() : rect.top();
        painter->drawLine(QPoint(rect.right(), lineTop), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    int dragC = -1;
};

// Creates a parented push button that carries the given tool tip.
QPushButton *Button(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(hint);
    return button;
}

} // namespace

std::unique_ptr<TProgramListQuestions>
SetProgramListQuestions(std::unique_ptr<TProgramListQuestions> questions)
{
    // A null argument puts the dialogs back, so the holder is never left empty.
    std::unique_ptr<TProgramListQuestions> previous = std::move(CurrentQuestions());
    CurrentQuestions() = questions ? std::move(questions) : std::make_unique<TDialogQuestions>();
    return previous;
}

QString TfProgramy::DayName(int day)
{
    // The header and the schedule model take day names from the same function.
    return TScheduleTableModel::DayName(day);
}

TfProgramy::TfProgramy(TProject &project, QWidget *parent)
    : TSaveableForm(project, QStringLiteral("Programy"), parent)
{
    // Loaded before the areas are built, because the models and the function editor read fData as
    // they are created.
    fData.Load();
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(BuildProgramsArea());
    splitter->addWidget(BuildScheduleArea());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    ContentLayout()->addWidget(splitter);
    // No row is current yet, so SelectedProgram gives -1 and clone and remove start disabled.
    SelectionChanged();
    resize(1100, 760);
}

TfProgramy::~TfProgramy()
{
    // The grids and the function editor reach the working copy until they are gone.
    disconnect(fScheduleFunctionEditor, nullptr, this, nullptr);
    delete fPrograms;
    delete fPages;
}

QWidget *TfProgramy::BuildProgramsArea()
{
    auto *area = new QWidget(this);
    fProgramsModel = new TProgramsTableModel(fData, this);
    connect(fProgramsModel, &TProgramsTableModel::edited, this, [this] { SetAsModified(); });

    fPrograms = new QTableView(area);
    fPrograms->setObjectName(QStringLiteral("ProgramsGrid"));
    fPrograms->setModel(fProgramsModel);
    fPrograms->setSelectionMode(QAbstractItemView::SingleSelection);
    fPrograms->setSelectionBehavior(QAbstractItemView::SelectRows);
    fPrograms->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // Shared by the name and number delegates: the model judges the typed text by its row and
    // column.
    auto refusal = [this](const QModelIndex &index, const QString &text) {
        return fProgramsModel->Refusal(index.row(), index.column(), text);
    };
    fNameDelegate = new TNameCellDelegate(refusal, fPrograms);
    fPrograms->setItemDelegateForColumn(NazwaColumn, fNameDelegate);
    fNumberDelegate = new TCheckedCellDelegate(refusal, fPrograms);
    fPrograms->setItemDelegateForColumn(NumerColumn, fNumberDelegate);
    auto *spinDelegate = new TSpinCellDelegate(fPrograms);
    fPrograms->setItemDelegateForColumn(CyklColumn, spinDelegate);
    fPrograms->setItemDelegateForColumn(OffsetColumn, spinDelegate);
    fPrograms->setItemDelegateForColumn(
        KoordynacjaColumn,
        new TListCellDelegate(
            [this](const QModelIndex &index) { return fProgramsModel->Choices(index.column()); },
            fPrograms));
    fPrograms->horizontalHeader()->setSectionResizeMode(KoordynacjaColumn, QHeaderView::Stretch);
    // Column widths come from sample texts plus padding in the window's font.
    fPrograms->setColumnWidth(NrColumn,
                              fontMetrics().horizontalAdvance(QStringLiteral("PR00")) + 16);
    fPrograms->setColumnWidth(NazwaColumn,
                              fontMetrics().horizontalAdvance(QStringLiteral("Kopia_Pr000")) + 16);
    fPrograms->setColumnWidth(
        TypColumn, fontMetrics().horizontalAdvance(QStringLiteral("Fazowo-grupowy")) + 16);
    for (int c : {NumerColumn, CyklColumn, OffsetColumn})
        fPrograms->setColumnWidth(c,
                                  fontMetrics().horizontalAdvance(QStringLiteral("Offset")) + 24);
    for (int c : {AwaryjnyColumn, SOTUColumn})
        fPrograms->setColumnWidth(c,
                                  fontMetrics().horizontalAdvance(QStringLiteral("Awaryjny")) + 16);
    fPrograms->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    // A row is moved by dragging its header; the header order itself stays, so that the rows
    // keep showing their positions.
    QHeaderView *rows = fPrograms->verticalHeader();
    rows->setSectionsMovable(true);
    rows->setMinimumWidth(12);
    // The header's own move is undone with its signals blocked, since moveSection would otherwise
    // emit sectionMoved again; MoveProgram then moves the data. Dragging row 1 to 3 leaves the
    // header order as it was, moves program 1 to position 3 and makes row 3 current.
    connect(rows, &QHeaderView::sectionMoved, this, [this, rows](int, int from, int to) {
        const QSignalBlocker block(rows);
        rows->moveSection(to, from);
        MoveProgram(from, to);
    });
    // Each change of current row updates whether clone and remove are enabled.
    connect(fPrograms->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfProgramy::SelectionChanged);

    fAdd = Button(QStringLiteral("Dodaj program"), QStringLiteral("Dodaje nowy program"), area);
    fRemove =
        Button(QStringLiteral("Usuń program"), QStringLiteral("Usuwa zaznaczony program"), area);
    fClone = Button(QStringLiteral("Klonuj program"),
                    QStringLiteral("Dodaje kopię zaznaczonego programu"), area);
    connect(fAdd, &QPushButton::clicked, this, &TfProgramy::AddProgram);
    connect(fRemove, &QPushButton::clicked, this, &TfProgramy::RemoveProgram);
    connect(fClone, &QPushButton::clicked, this, &TfProgramy::CloneProgram);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(fAdd);
    buttons->addWidget(fRemove);
    buttons->addWidget(fClone);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fPrograms, 1);
    layout->addLayout(buttons);
    return area;
}

QWidget *TfProgramy::BuildScheduleArea()
{
    fScheduleModel = new TScheduleTableModel(fData, this);
    connect(fScheduleModel, &TScheduleTableModel::edited, this, [this] { SetAsModified(); });

    auto *page = new QWidget;
    fSchedule = new QTableView(page);
    fSchedule->setObjectName(QStringLiteral("h"));
    auto *header = new TScheduleHeader(fSchedule);
    // Dropping a day's name runs CopyDay, which marks the window modified when fData accepts the
    // copy.
    header->DayDropped = [this](int from, int to) { CopyDay(from, to); };
    fSchedule->setHorizontalHeader(header);
    fSchedule->setModel(fScheduleModel);
    fSchedule->setSelectionMode(QAbstractItemView::SingleSelection);
    fSchedule->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // Time refusals depend only on the column and the text, so no row or model instance is needed.
    fTimeDelegate = new TTimeCellDelegate(
        [](const QModelIndex &index, const QString &text) {
            return TScheduleTableModel::Refusal(index.column(), text);
        },
        fSchedule);
    auto *programs = new TListCellDelegate(
        [this](const QModelIndex &index) { return fScheduleModel->Choices(index.column()); },
        fSchedule);
    // A single width for every column, at least half the widest day name plus padding (the name
    // spans two columns), "Program" plus 12 and "PR00" plus 36; with a 100 px name, 50 px
    // "Program" and 30 px "PR00" it is max(58, 62, 66) = 66.
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (int day = 0; day < MaxDni; ++day)
        width = qMax(width, (metrics.horizontalAdvance(DayName(day)) + 17) / 2);
    width = qMax(width, metrics.horizontalAdvance(QStringLiteral("Program")) + 12);
    width = qMax(width, metrics.horizontalAdvance(QStringLiteral("PR00")) + 36);
    for (int c = 0; c < ScheduleColumnCount; ++c) {
        // Even columns take the time delegate and odd ones the program list; the cast gives both
        // branches of the conditional one pointer type.
        fSchedule->setItemDelegateForColumn(
            c, c % 2 == 0 ? static_cast<QAbstractItemDelegate *>(fTimeDelegate) : programs);
        fSchedule->setColumnWidth(c, width);
    }
    fSchedule->verticalHeader()->setDefaultSectionSize(metrics.height() + 8);

    fAddSchedule = Button(QStringLiteral("Dodaj wpis do harmonogramu"),
                          QStringLiteral("Dodaje wiersz harmonogramu"), page);
    fRemoveSchedule = Button(QStringLiteral("Usuń wpis z harmonogramu"),
                             QStringLiteral("Usuwa zaznaczony wiersz harmonogramu"), page);
    connect(fAddSchedule, &QPushButton::clicked, this, &TfProgramy::AddScheduleRow);
    connect(fRemoveSchedule, &QPushButton::clicked, this, &TfProgramy::RemoveScheduleRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fAddSchedule);
    buttons->addWidget(fRemoveSchedule);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fSchedule, 1);
    layout->addLayout(buttons);

    // Created without a parent; addTab below reparents it into fPages.
    fScheduleFunctionEditor = new TfrEditor;
    fScheduleFunctionEditor->SetText(fData.Function);
    // An unchanged text is skipped, so only real changes reach fData and mark the window modified.
    connect(fScheduleFunctionEditor, &TfrEditor::textChanged, this, [this] {
        const QString text = fScheduleFunctionEditor->Text();
        if (text == fData.Function)
            return;
        fData.Function = text;
        SetAsModified();
    });

    fPages = new QTabWidget(this);
    fPages->addTab(page, QStringLiteral("Harmonogram"));
    fPages->addTab(fScheduleFunctionEditor, QStringLiteral("Funkcja przełączająca"));
    return fPages;
}

int TfProgramy::SelectedProgram() const
{
    const int r = fPrograms->currentIndex().row();
    // Gives -1 when no row is current or the current row lies past the last program.
    return r >= 0 && r < fData.ProgramCount() ? r : -1;
}

void TfProgramy::SelectionChanged()
{
    const int p = SelectedProgram();
    // Each button is enabled only when fData allows the command for the selected row.
    fClone->setEnabled(p >= 0 && fData.CanClone(p));
    fRemove->setEnabled(p >= 0 && fData.CanRemove(p));
}

void TfProgramy::ProgramsChanged()
{
    // Both models reload, because schedule cells name programs and adding, removing or moving a
    // program changes them.
    fProgramsModel->Reload();
    fScheduleModel->Reload();
    SetAsModified();
    SelectionChanged();
}

void TfProgramy::AddProgram()
{
    // The limit is told before the kind is asked for.
    if (fData.ProgramCount() >= TProgramListData::MaxPrograms) {
        Questions().error(
            QStringLiteral("Maksymalna ilość programów to %1").arg(TProgramListData::MaxPrograms));
        return;
    }
    // The kind is asked only once the limit check has passed; a cancelled question ends the
    // command.
    const std::optional<int> type = CurrentQuestions()->NewProgramType(this);
    if (!type)
        return;
    // A refusal from fData is shown and ends the command before any model is reloaded.
    try {
        fData.AddProgram(*type);
    } catch (const TError &error) {
        Questions().error(error.message());
        return;
    }
    ProgramsChanged();
    // The new program is the last row, and its name cell becomes current.
    fPrograms->setCurrentIndex(fProgramsModel->index(fData.ProgramCount() - 1, NazwaColumn));
}

void TfProgramy::CloneProgram()
{
    const int p = SelectedProgram();
    if (p < 0 || !fData.CanClone(p))
        return;
    try {
        fData.CloneProgram(p);
    } catch (const TError &error) {
        Questions().error(error.message());
        return;
    }
    ProgramsChanged();
    fPrograms->setCurrentIndex(fProgramsModel->index(fData.ProgramCount() - 1, NazwaColumn));
}

void TfProgramy::RemoveProgram()
{
    const int p = SelectedProgram();
    if (p < 0 || !fData.CanRemove(p))
        return;
    // The question comes up only when some schedule row uses the program; declining it cancels the
    // removal.
    if (!fData.ScheduleRowsUsing(p).isEmpty() && !CurrentQuestions()->RemoveScheduleRows(this))
        return;
    fData.RemoveProgram(p);
    ProgramsChanged();
    // The selection stays at the same position or moves to the new last row: removing index 4 of 5
    // programs gives qMin(4, 3) = 3, and an emptied list gives an invalid index.
    fPrograms->setCurrentIndex(fProgramsModel->index(qMin(p, fData.ProgramCount() - 1), NrColumn));
}

bool TfProgramy::MoveProgram(int from, int to)
{
    // A move refused by fData changes nothing in the views.
    if (!fData.MoveProgram(from, to))
        return false;
    ProgramsChanged();
    fPrograms->setCurrentIndex(fProgramsModel->index(to, NrColumn));
    return true;
}

void TfProgramy::AddScheduleRow()
{
    try {
        fData.AddScheduleRow();
    } catch (const TError &error) {
        Questions().error(error.message());
        return;
    }
    // Only the schedule model reloads, because the program rows are unchanged.
    fScheduleModel->Reload();
    SetAsModified();
}

void TfProgramy::RemoveScheduleRow()
{
    const int r = fSchedule->currentIndex().row();
    // r is -1 when no cell is current; fData decides whether anything is removed, and a false
    // result leaves the view and the modified mark alone.
    if (!fData.RemoveScheduleRow(r))
        return;
    fScheduleModel->Reload();
    SetAsModified();
}

bool TfProgramy::CopyDay(int from, int to)
{
    if (!fData.CopyDay(from, to))
        return false;
    // A copy changes values only, so the model is refreshed rather than reloaded.
    fScheduleModel->RefreshAll();
    SetAsModified();
    return true;
}

void TfProgramy::Store()
{
    // Every checked-cell delegate of both grids (name, number, time) commits its open editor
    // first; the first refusal throws its reason before fData.Store, so nothing is written.
    for (QTableView *view : {fPrograms, fSchedule}) {
        for (TCheckedCellDelegate *delegate : view->findChildren<TCheckedCellDelegate *>()) {
            const QString error = delegate->CommitOpenEditor(view);
            if (!error.isEmpty())
                throw TError(error);
        }
    }
    fData.Store();
    fStored = true;
    // The programs model is refreshed after the store, and the callback runs on every successful
    // store, also while the window stays open.
    fProgramsModel->RefreshAll();
    if (fOnStored)
        fOnStored();
}

bool ShowProgramListWindow(QWidget *parent, std::function<void()> onStored)
{
    // The result is true when any store succeeded, even when the window is later closed without
    // storing again.
    TfProgramy window(GetCurrentProject(), parent);
    window.SetOnStored(std::move(onStored));
    window.exec();
    return window.WasStored();
}
