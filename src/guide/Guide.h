// The user guide: its chapters (Markdown texts carried in the program as resources), the index
// and the full-text search over them, and which chapter explains which window. The help window
// (HelpWindow.h) shows it; velmora-cli writes it as PDF (GuidePdf.h).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTextDocument;

struct TGuideChapter
{
    QString Id;    // the text's file name without ".md": "detektory"
    QString Title; // the chapter's first heading
    // The windows the chapter explains, by their captions ("Detektory"); the tests check that
    // the program still has each of them.
    QStringList Windows;
    // Index words of the chapter.
    QStringList Keywords;
};

struct TGuideIndexEntry
{
    QString Keyword;
    QString ChapterId;
};

struct TGuideSearchHit
{
    QString ChapterId;
    int Count = 0; // occurrences of the searched text in the chapter
};

// Every chapter, in reading order.
const QList<TGuideChapter> &GuideChapters();
// The chapter by its id; null when there is none.
const TGuideChapter *FindGuideChapter(const QString &id);
// The chapter's Markdown text; empty for an unknown id.
QString GuideChapterText(const QString &id);
// Where the help window loads the chapter from (relative links and pictures resolve there).
QUrl GuideChapterUrl(const QString &id);
// The id of a chapter URL, empty when the URL is not a chapter's.
QString GuideChapterIdOfUrl(const QUrl &url);

// Every keyword of every chapter, sorted by keyword (Polish collation).
QList<TGuideIndexEntry> GuideIndex();
// The chapters whose text contains the words of the query (every word, regardless of case),
// the most occurrences first.
QList<TGuideSearchHit> SearchGuide(const QString &query);

// The chapter that explains a window, given the window's class name and those of its bases
// (most derived first); the first chapter (getting started) for a window the guide does not
// name. This table is the one place that ties windows to chapters.
QString GuideChapterForClasses(const QStringList &classNames);
// Every class name the table knows, for the tests that walk the windows.
QStringList GuideMappedClasses();

// Scales the document's pictures down to at most maxWidth (their height in proportion); the
// screenshots are wider than a reading column or a page.
void FitGuidePictures(QTextDocument &document, qreal maxWidth);

// The chapter opened by the main menu's "Pomoc": the first one.
inline const char *const GuideContentsChapter = "pierwsze-kroki";
