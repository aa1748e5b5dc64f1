#pragma once
// The five consistency checks as fixed SQL texts. Each builder appends its
// lines, each prefixed with `indent`, to a query object when one is given, and
// returns them as one text with every line ended by CR LF.
#include <QString>

class TplQuery;

QString Add_SQL_PodvojeneDefinicijeParametrov(const QString& indent, TplQuery* query = nullptr);
QString Add_SQL_PodvojeneVrednostiParametrov(const QString& indent, TplQuery* query = nullptr);
// Only ever appended to a query object.
void Add_SQL_PodvojeneKratkeOznakeUporabnikov(const QString& indent, TplQuery* query);
QString Add_SQL_BrisaneDefinicijeParametrov(const QString& indent, TplQuery* query = nullptr);
QString Add_SQL_NekonsistentneVrednostiParametrov(const QString& indent, TplQuery* query = nullptr);
