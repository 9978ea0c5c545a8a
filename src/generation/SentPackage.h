// What was last sent to the controller: a successful upload keeps the package it sent beside the
// project ("NAZWA.wyslany.vlp"), and the next upload tells how much has changed since.
#pragma once

#include "files/ProjectDiff.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// "DIR/NAZWA.wyslany.vlp" for the project file "DIR/NAZWA.prg"; empty for an unsaved project.
QString SentPackagePath(const QString &projectFile);

// Keeps the package sent, replacing the one kept before only once the new one is complete.
// Nothing is kept for an unsaved project. Throws TError.
void KeepSentPackage(const QString &projectFile, const QByteArray &package);

// The changes from the package kept at the last upload to the package being sent.
struct TSentChanges
{
    bool fKept = false; // a package of an earlier upload is there
    QString fError;     // it, or the package being sent, could not be read
    std::vector<TProjectDifference> fDifferences;

    // "Zmiany od ostatniego wysłania: 3", or why there is no count; empty when nothing was kept.
    QString Summary() const;
};

// Reads both packages with the open project set aside (see ProjectDocumentOfFile); call it on
// the thread that owns the model while nothing else reads it.
TSentChanges ChangesSinceSent(const QString &projectFile, const QByteArray &packageBeingSent);

// The package writer of an upload that also keeps a copy of what it wrote in *copy.
std::function<void(QIODevice &)> CopyingPackageWriter(std::function<void(QIODevice &)> write,
                                                      std::shared_ptr<QByteArray> copy);
