#pragma once
// The coupon (R04) and item (R05) lines of a PAF-ECF file, cut and converted by layout version.
// Version 201 has 6-digit coupon counters; 202 to 204 have 9-digit counters and share one layout
// in which every later field lies 6 characters further on. Widget-free: the import stores what
// these return, the tests call them directly.
//
// A field that is cut short by the line's end, blank where a number is due, not a number, out of
// range or holding a byte the code page does not have refuses the line with leitura::Recusa whose
// `campo` is the field's caption, as the layout error names it; the first bad field in reading
// order is the one named.
#include "LeituraCampos.h"
#include "Moeda.h"

#include <QString>

namespace pelk::anexos::pafecf {

// One coupon. `cancelado`: the file marks it cancelled; no other field is read then.
struct Cupom {
    bool cancelado = false;
    QString nFabricacao;   // 20 characters as read
    double ccf = 0;
    double coo = 0;
    QString dataEmissao;   // dd/MM/yyyy
    Moeda valorBruto;
    Moeda valorLiquido;
    Moeda valorDesconto;
    Moeda valorAcrescimo;
    double cpfCnpj = 0;
};

// One item of a coupon.
struct Item {
    bool cancelado = false;
    QString nFabricacao;
    double coo = 0;
    double ccf = 0;
    qint16 item = 0;
    QString totalizador;   // 7 characters as read
    Moeda valorLiquido;
    Moeda valorIcms;       // from the totaliser
    double quantidade = 0;
};

// True for the layout versions an R01 line may carry: 201 to 204.
bool versaoAceita(int versao);

// Lines of an accepted version; `linha` is the line as read (without its line end).
Cupom lerR04(const importacao::leitura::Campos &linha, int versao);
// An item's ICMS is 0 unless its totaliser's third character is "T"; then characters 4 to 7 are
// the rate in hundredths of a percent (01T1700 is 17.00%) applied to the net value, rounded to
// four decimals, halves to even. A rate that is no number refuses the line under the quantity's
// caption, the one in force when the rate is read.
Item lerR05(const importacao::leitura::Campos &linha, int versao);

}  // namespace pelk::anexos::pafecf
