/*
 * Builds fixed-width PAF-ECF record lines for tests. Each builder starts a line with its record
 * code and places every field at a 1-based column through `por`, so fields can be placed in any
 * order and the columns between them come out as blanks. Numbers go through `zeros`, which
 * left-pads them with '0'. `Cupom` and `Item` hold one record's values as members with defaults,
 * so a test sets only the fields it needs and then asks `linha` for the layout of a given version.
 * `gravar` writes a finished list of lines, ending each with CR LF.
 */
#pragma once
// Lines of a PAF-ECF file for the annex tests, built field by field at the positions of each
// layout version (201, or 202 to 204), and the declaration they belong to.
#include "ChaveDeclaracao.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace pelk::teste::paf {

// Its IE 281234566 and period 201507 are the defaults that `u1` and `r01` write, so lines built
// with defaults belong to this declaration.
inline const ChaveDeclaracao Chave{281234566, *Periodo::deNumero(201507), TipoDeclaracao::Original};

// Puts `valor` at 1-based position `ini`, widening the line with blanks as needed.
inline void por(QByteArray &linha, int ini, const QByteArray &valor)
{
    // The line grows only when the value would end past it: starting from "U1" (2 bytes), the
    // 14-byte CNPJ at column 3 ends at byte 16, so 14 blanks are appended and then overwritten.
    if (linha.size() < ini - 1 + valor.size())
        linha.append(QByteArray(ini - 1 + valor.size() - linha.size(), ' '));
    // A same-length replace overwrites in place, so a later call on the same columns replaces an
    // earlier field instead of shifting the rest of the line.
    linha.replace(ini - 1, valor.size(), valor);
}

// A number wider than `largura` keeps all its digits, because rightJustified does not truncate
// here: zeros(1234567, 6) gives 7 bytes and runs into the next field's first column.
inline QByteArray zeros(qint64 v, int largura)
{
    return QByteArray::number(v).rightJustified(largura, '0');
}

inline QByteArray u1(const QByteArray &ie = "281234566")
{
    QByteArray l = "U1";
    por(l, 3, "12345678000195");
    por(l, 17, ie.leftJustified(14, ' '));
    por(l, 31, QByteArray("PADARIA TESTE").leftJustified(50, ' '));
    return l;
}

// The serial is padded to 20 at column 4, the IE sits at 113, the period at 291 and the version at
// 307, so a line built with defaults is 310 bytes long.
inline QByteArray r01(const QByteArray &serial = "BE0123456789", const QByteArray &versao = "0202",
                      const QByteArray &periodo = "201507", const QByteArray &ie = "281234566")
{
    QByteArray l = "R01";
    por(l, 4, serial.leftJustified(20, ' '));
    por(l, 113, ie.leftJustified(14, ' '));
    por(l, 291, periodo);
    por(l, 307, versao);
    return l;
}

// Counters are 6 digits in version 201 and 9 from 202 on; every later field moves by 6.
struct Cupom {
    QByteArray serial = "BE0123456789";
    qint64 ccf = 1, coo = 1;
    QByteArray data = "20150705";
    qint64 bruto = 10000;        // cents
    qint64 desconto = 0;         // cents, or hundredths of a percent with "P"
    char tipoDesconto = 'V';
    qint64 acrescimo = 0;
    char tipoAcrescimo = 'V';
    qint64 liquido = 10000;
    char cancelado = 'N';
    QByteArray cpf = "00012345678909";

    QByteArray linha(int versao = 202) const
    {
        // `w` is the counter width and `d` the shift it causes. In 201, CCF takes 47–52 and COO
        // 53–58, so the date starts at 59; otherwise they take 47–55 and 56–64, and the date
        // starts at 65. Any version other than 201 gets the wider layout.
        const int d = versao == 201 ? 0 : 6;
        const int w = versao == 201 ? 6 : 9;
        QByteArray l = "R04";
        por(l, 4, serial.leftJustified(20, ' '));
        por(l, 24, "001");
        por(l, 47, zeros(ccf, w));
        por(l, 47 + w, zeros(coo, w));
        por(l, 59 + d, data);
        por(l, 67 + d, zeros(bruto, 14));
        por(l, 81 + d, zeros(desconto, 13));
        por(l, 94 + d, QByteArray(1, tipoDesconto));
        por(l, 95 + d, zeros(acrescimo, 13));
        por(l, 108 + d, QByteArray(1, tipoAcrescimo));
        por(l, 109 + d, zeros(liquido, 14));
        por(l, 123 + d, QByteArray(1, cancelado));
        por(l, 178 + d, cpf);
        return l;
    }
};

struct Item {
    QByteArray serial = "BE0123456789";
    qint64 coo = 1, ccf = 1;
    int item = 1;
    qint64 quantidade = 1000;   // in units of 10^-decQuantidade
    int decQuantidade = 3;
    qint64 liquido = 1000;      // in units of 10^-decValor
    int decValor = 2;
    QByteArray totalizador = "01T1700";
    char cancelado = 'N';

    // R05 writes COO before CCF, the reverse of R04, with the same widths and the same shift of 6
    // after version 201.
    QByteArray linha(int versao = 202) const
    {
        const int d = versao == 201 ? 0 : 6;
        const int w = versao == 201 ? 6 : 9;
        QByteArray l = "R05";
        por(l, 4, serial.leftJustified(20, ' '));
        por(l, 47, zeros(coo, w));
        por(l, 47 + w, zeros(ccf, w));
        por(l, 59 + d, zeros(item, 3));
        por(l, 62 + d, QByteArray("7891234567895").leftJustified(14, ' '));
        por(l, 76 + d, QByteArray("PAO FRANCES").leftJustified(100, ' '));
        por(l, 176 + d, zeros(quantidade, 7));
        por(l, 183 + d, "KG ");
        por(l, 186 + d, zeros(150, 8));
        por(l, 194 + d, zeros(0, 8));
        por(l, 202 + d, zeros(0, 8));
        por(l, 210 + d, zeros(liquido, 14));
        por(l, 224 + d, totalizador.leftJustified(7, ' '));
        por(l, 231 + d, QByteArray(1, cancelado));
        por(l, 232 + d, zeros(0, 7));
        por(l, 239 + d, zeros(0, 13));
        por(l, 252 + d, zeros(0, 13));
        por(l, 265 + d, "AT");
        por(l, 267 + d, QByteArray::number(decQuantidade));
        por(l, 268 + d, QByteArray::number(decValor));
        return l;
    }
};

// Returns false only when the file cannot be opened; Truncate empties an existing file first.
inline bool gravar(const QString &caminho, const QList<QByteArray> &linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray &l : linhas)
        f.write(l + "\r\n");
    return true;
}

}  // namespace pelk::teste::paf
