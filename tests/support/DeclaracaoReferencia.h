/*
 * Seeds a fresh database with the one declaration that the reference-file test writes and then
 * reads back, by running a fixed list of eleven INSERT statements through executar on the
 * program's connection. The caller must already have a new database open, as the test's init does
 * with abrirBancoNovo before calling guardarDeclaracaoReferencia. The rows sit in the database for
 * the backup copy to be generated from them afterwards. Nothing is returned; a refused statement
 * becomes a test failure instead.
 */
#pragma once
// The reference declaration of the declaration-file tests (281234566, 08/2015, RETIFICADORA): every
// record kind, accented names, cents, a negative item, a 20-digit serial, and rows of the same
// taxpayer's other declarations that must stay out of its file. tests/transmission/referencia holds
// the file made by hand from it.
#include "PelkTeste.h"

#include <QStringList>

namespace pelk::teste {

// The declaration's rows, inserted out of the file's order where the file has an order of its own,
// next to rows of the same taxpayer's other declarations that must stay out of the file.
inline void guardarDeclaracaoReferencia()
{
    // Each row set feeds a reading rule that the test checks. The transport, series D and ISS
    // tax-situation rows leave fields NULL, which the test expects back as 0.00 or 0. Item 105 is
    // negative, so -15.5 is expected as -15.50. Items go in as 24, 105, 3, but the test expects 3,
    // 24, 105. Detail invoice 46 comes before 130 here, the reverse of the expected date order.
    // The two detail tables take period and type as bare numbers where the others quote them.
    const QStringList sql = {
        "INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) VALUES"
        " (281234566, '201508', '2', 'A', '4'), (281234566, '201508', '1', 'A', '4')",
        "INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX, EMAIL, TIPO, ECF,"
        " PRESTADOR, KOMR, CNAE) VALUES (281234566, '12345678000195', 'PADARIA SÃO JOÃO – AÇÚCAR & CIA', '085',"
        " '32345678', NULL, NULL, 'contato@saojoao.com.br', '0', '1', '1', '0', '4120400')",
        "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
        " DATAEMISSAO, DATAENTRADA, CANCELADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_TOT_MERC,"
        " VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, VAL_BASE_SUBST, VAL_ICMS_SUBST,"
        " VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI, VAL_IPI_ISENTOS, VAL_IPI_OUTROS) VALUES"
        " (281234566, '201508', '2', '2', 3001, '55', '2', '', 5102, '2015-08-10', '2015-08-10', '0', 'QX',"
        "  '98765432000110', 5000, 5000, 5000, 850, 0, 0, 17, 1000, 170, 0, 0, 0, 0, 0),"
        " (281234566, '201508', '2', '1', 1510, '55', '1', '', 1102, '2015-08-03', '2015-08-04', '0', 'CE',"
        "  '11222333000181', 1234.56, 1200, 1000.1, 170.02, 0, 234.46, 17, 0, 0, 0, 34.56, 12.3, NULL, NULL),"
        " (281234566, '201508', '2', '2', 3000, '55', '2', '', 5102, '2015-08-09', NULL, '1', 'QX',"
        "  '98765432000110', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
        " (281234566, '201508', '2', '1', 27, '01', 'U', '', 2102, '2015-07-30', '2015-08-04', NULL, 'PE',"
        "  '12345678901', 99.99, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (281234566, '201508', '1', '1', 9, '55', '1', '', 1102, '2015-08-03', '2015-08-04', '0', 'CE',"
        "  '11222333000181', 1, 1, 1, 1, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0)",
        "INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
        " UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS,"
        " DATA_EMISSAO, FRETE, Cancelada, TipoOperacao) VALUES (281234566, '201508', '2', 4521, '08', 'U', '1', 1352,"
        " 'QX', '12345678901', 350.75, 350.75, 42.09, NULL, 0.5, '2015-08-12', 1, NULL, '1')",
        "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO,"
        " NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada)"
        " VALUES (281234566, '201508', '2', '02', 'D', '1', '2015-08-02', '45', '120', 99.99, 80, 13.6, NULL, 19.99,"
        " 17, '1')",
        "INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ, VAL_ENTRADA, VAL_SAIDA)"
        " VALUES (281234566, '201508', '2', '1', '23044', '123.456.789-01', 1500.5, 0)",
        "INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC, COOINICIAL, COOFINAL,"
        " NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM) VALUES (281234566, '201508', '2', 1,"
        " 'BE0512SC5600000123', '2015-08-04', '2D', 100, 250, '37', 1000000, 1012345.67, 12345.67, 2098.76)",
        "INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO, VALIMPOSTO,"
        " ICMSDebito) VALUES (281234566, '201508', '2', 1, '2015-08-04', '1700', 10000, 1700),"
        " (281234566, '201508', '2', 1, '2015-08-04', 'ISS', 2345.67, NULL)",
        "INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) VALUES"
        " (281234566, '201508', '2', 24, 1234.56), (281234566, '201508', '2', 105, -15.5),"
        " (281234566, '201508', '2', 3, 0.01), (281234566, '201508', '1', 24, 7)",
        "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF,"
        " Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, Val_Isentas, Val_Outras, CPFCNPJ) VALUES"
        " (281234566, 201508, 2, '02', 'D', '1', '2015-08-02', 46, 10.01, 10.01, 1.7, NULL, NULL, 0),"
        " (281234566, 201508, 2, '02', 'D', '1', '2015-08-01', 130, 20, 20, 3.4, 0, 0, 12345678901)",
        "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao,"
        " ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, Obs, CPFCNPJ) VALUES"
        " (281234566, 201508, 2, 'BE0512SC5600000123', 12, 34, '2015-08-04', 10.5, 10, 1.7, 0.5, 0, 1, 12345678901),"
        " (281234566, 201508, 2, '98765432109876543210', 1, 2, '2015-08-05', 0, 0, 0, 0, 0.1, 0, 12345678000195),"
        " (281234566, 201507, 2, 'BE0512SC5600000123', 5, 6, '2015-07-04', 1, 1, 0.17, 0, 0, 1, 0)",
    };
    // Statements run in list order, each through executar. A refused one makes executar report a
    // test failure carrying the statement and the error description.
    for (const QString &s : sql)
        executar(s);
}


}  // namespace pelk::teste
