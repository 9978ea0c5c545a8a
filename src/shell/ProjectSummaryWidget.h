// The main window's central panel: what the open project is (file, intersection, designer,
// version) and how far its definition has got, so that the window never looks empty.
#pragma once

#include <QWidget>

class QLabel;

class TProjectSummaryWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TProjectSummaryWidget(QWidget *parent = nullptr);

    // Re-reads the current project.
    void Refresh(const QString &fileName);

    // What the panel shows, row by row: "label: value" ("—" for an empty value).
    QStringList Rows() const;

private:
    QLabel *fTitle;
    QList<QLabel *> fLabels;
    QList<QLabel *> fValues;
};
