#pragma once
// Finders of the code look-ups: a typed text is taken as a code, or as the
// beginning of a code or of a name (any case); when exactly one active entry
// matches, its code is the result, otherwise the text comes back unchanged.
// The text travels as a bound value.
#include <QString>

class TplDatabaseProvider;

QString FindPatientCode(TplDatabaseProvider& provider, const QString& text);
// Main schools only, or branch schools too.
QString FindSchoolCode(TplDatabaseProvider& provider, const QString& text, bool withBranches);
QString FindBranchSchoolCode(TplDatabaseProvider& provider, const QString& text);
QString FindSchoolRoomCode(TplDatabaseProvider& provider, const QString& text);
// Completes a beginning of a code of the social register when exactly one
// code starts with it (filter: a kind of entry, "" for any); true then.
bool CheckIfOnlyOne(TplDatabaseProvider& provider, QString& code, const QString& filter);

// The same on the connected database of the global context; without one the
// text comes back unchanged and CheckIfOnlyOne is false.
QString FindPatientCode(const QString& text);
QString FindSchoolCode(const QString& text, bool withBranches);
QString FindBranchSchoolCode(const QString& text);
QString FindSchoolRoomCode(const QString& text);
bool CheckIfOnlyOne(QString& code, const QString& filter);
