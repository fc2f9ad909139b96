#pragma once
// Output formats of report fields, in Brazilian style whatever the system locale: "#,##0.00"
// (1.234,56), zero masks such as "0000000", "Standard" (thousands and two decimals), date masks
// such as "dd/mm/yyyy"; no format prints the value as it comes.
#include <QString>
#include <QVariant>

namespace pelk::relatorios {

// A Null or blank value prints nothing; a text that is no number (or no date, for a date mask)
// prints as it is. Numbers may come as numbers, as pelk::Moeda or as invariant text ("1234.5").
QString formatarValor(const QVariant &valor, const QString &formato);

}  // namespace pelk::relatorios
