#include "editing/usercode/NotationHelpDialog.h"

#include "editing/usercode/NotationWords.h"
#include "generation/Precompiler.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString styleName(TWordStyle style)
{
    switch (style) {
    case TWordStyle::Value:
        return KindName(rnWartosc);
    case TWordStyle::Function:
        return QStringLiteral("funkcja lub procedura");
    case TWordStyle::Constant:
        return KindName(rnStala);
    case TWordStyle::None:
        break;
    }
    return QStringLiteral("instrukcja");
}

} // namespace

TNotationHelpDialog::TNotationHelpDialog(const TNotationWords &words, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pomoc - słowa sterownika i nazwy projektu"));
    fSearch = new QLineEdit(this);
    fSearch->setPlaceholderText(QStringLiteral("Szukaj"));
    fSearch->setClearButtonEnabled(true);
    fList = new QTreeWidget(this);
    fList->setColumnCount(3);
    fList->setHeaderLabels(
        {QStringLiteral("Nazwa"), QStringLiteral("Deklaracja"), QStringLiteral("Rodzaj")});
    fList->setRootIsDecorated(false);
    fList->setUniformRowHeights(true);
    QList<QTreeWidgetItem *> items;
    items.reserve(words.Items.size());
    for (const TCompletionItem &w : words.Items)
        items.append(new QTreeWidgetItem(
            {w.Word.isEmpty() ? w.Inserted.trimmed() : w.Word, w.Shown, styleName(w.Style)}));
    fList->addTopLevelItems(items);
    fList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Nazwy obiektów projektu i słowa sterownika, których można używać w "
                       "warunkach i funkcjach:"),
        this));
    layout->addWidget(fSearch);
    layout->addWidget(fList, 1);
    layout->addWidget(buttons);
    resize(620, 480);

    connect(fSearch, &QLineEdit::textChanged, this, &TNotationHelpDialog::Filter);
}

void TNotationHelpDialog::Filter(const QString &text)
{
    const QString t = text.trimmed();
    for (int i = 0; i < fList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = fList->topLevelItem(i);
        item->setHidden(!t.isEmpty() && !item->text(1).contains(t, Qt::CaseInsensitive));
    }
}

int TNotationHelpDialog::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < fList->topLevelItemCount(); ++i)
        n += fList->topLevelItem(i)->isHidden() ? 0 : 1;
    return n;
}
