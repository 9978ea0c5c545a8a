// A page of an editing window that works on its own copy of the data: it knows whether it was
// changed since it was loaded or stored, tells the window when that changes, and stores itself
// into the model on Save.
#pragma once

#include <QWidget>

class TProject;

class TSaveableFrame : public QWidget
{
    Q_OBJECT

public:
    TSaveableFrame(TProject &project, QWidget *parent = nullptr);

    bool IsModified() const { return fIsModified; }
    void SetAsModified();
    void SetAsNotModified();

    // Stores the page into the model; throws TError when the model refuses it.
    virtual void Save() = 0;

Q_SIGNALS:
    void ContentChanged();

protected:
    TProject &Project() const { return fProject; }

private:
    TProject &fProject;
    bool fIsModified = false;
};
