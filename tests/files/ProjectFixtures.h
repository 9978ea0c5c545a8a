// Small projects and document surgery for the project file tests.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Resets the tables and makes a fresh project current (the state after "New project").
void BuildNewProject();

// A small but complete project: 3 groups with Polish texts, 2 detectors, foreign objects, a
// schedule slot, one of each channel kind, a 3 x 3 intergreen matrix, and the programs PrZM, PrWE,
// a phase-group program (position 2) and a group program (position 3).
void BuildSmallProject();

// The current project's document as a JSON object.
QJsonObject CurrentDocument();

// Sets (or, with an undefined value, removes) the member at a slash-separated path of object
// keys and array indices ("Programs/2/Phases/0/TPG").
QJsonObject WithPath(const QJsonObject &root, const QString &path, const QJsonValue &value);

// A project file whose content is the object under the given header version.
QByteArray FileFromDocument(const QJsonObject &document, quint8 major = 1, quint8 minor = 11);

// Resets the tables, reads the file bytes into a fresh current project; returns the error
// message, empty on success.
QString ReadFileBytes(const QByteArray &bytes);
