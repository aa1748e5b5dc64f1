#pragma once
// Demo database templates for tests: the demo data is filled once per engine
// and (password, seed) and copied into each test database, because a fill
// takes seconds and nearly every window test needs one.
//   SQLite: a file in the build tree's test cache, beside a text of its summary.
//   PostgreSQL: a database on the test server, its summary as its comment.
// Both are made under a lock file, so parallel test programs make each once.
#include "DemoData.h"
#include "NuvIni.h"

#include <QString>
#include <optional>

namespace DemoTemplate {

// What decides the demo data; a template is only used for the same parts.
struct TKeyParts {
    int SchemaVersion = 0;
    QString Password;
    unsigned Seed = 0;
    QString Build;  // the build of the demo code (its library's size and time)
};
// A hex digest of the parts; it never shows the password.
QString Key(const TKeyParts& parts);
// The parts for this build.
TKeyParts CurrentParts(const QString& password, unsigned seed);

QString SummaryText(const DemoData::TSummary& summary);
// Empty when the text is not one that SummaryText wrote.
std::optional<DemoData::TSummary> ParseSummary(const QString& text);

struct TTemplate {
    QString Place;  // SQLite: the file; PostgreSQL: the database
    DemoData::TSummary Summary;
};
// The template of the engine for (password, seed); made when missing, made
// again when `rebuild` is set (a copy of it turned out broken). Raises EIError.
TTemplate Ensure(TDbEngine engine, const QString& password, unsigned seed, bool rebuild = false);

// The folder of the SQLite templates.
QString CacheFolder();

} // namespace DemoTemplate
