// Start-up schema upkeep: brings a database file of an older version up to date. Every change
// is preceded by a test, so a file that is up to date is left alone and nothing is shown.
#include "ModPelk.h"
#include "Config.h"
#include "Erro.h"
#include "Esquema.h"
#include "Transacao.h"

#include <QSqlQuery>

namespace ModPelk {

namespace {

// Each step traps its own failure: the box names the procedure, and the next step still runs.
template <class F>
void passo(const char *procedimento, int linha, F &&corpo)
{
    // The module tag "ModPelk" and the caller's procedure name and __LINE__ are passed along with
    // the body.
    pelk::passoProtegido(QStringLiteral("ModPelk"), procedimento, linha, std::forward<F>(corpo));
}

// Gives a column a new declared type (SQLite cannot alter a column): the table is rebuilt
// with its rows, under a transaction of its own when the caller has none.
void alterarTipoColuna(const QString &tabela, const QString &coluna, const QString &novoTipo)
{
    QSqlQuery q(cnnBanco.db());
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + tabela + QLatin1Char(')')))
        PELK_RAISE(0x80040E14u, QStringLiteral("Connection"), QStringLiteral("Tabela não encontrada: ") + tabela);
    QStringList defs, nomes, chave;
    while (q.next()) {
        const QString nome = q.value(1).toString();
        // The column is matched without regard to case, so tod_base_legal also matches
        // TOD_BASE_LEGAL.
        QString tipo = nome.compare(coluna, Qt::CaseInsensitive) == 0 ? novoTipo : q.value(2).toString();
        QString def = QLatin1Char('[') + nome + QStringLiteral("] ") + tipo;
        if (tipo.startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive))
            def += QStringLiteral(" COLLATE NOCASE");
        if (q.value(3).toInt())
            def += QStringLiteral(" NOT NULL");
        defs << def;
        nomes << QLatin1Char('[') + nome + QLatin1Char(']');
        if (q.value(5).toInt() > 0)
            chave << QLatin1Char('[') + nome + QLatin1Char(']');
    }
    q.finish();
    if (!chave.isEmpty())
        defs << QStringLiteral("CONSTRAINT PK_") + tabela + QStringLiteral(" PRIMARY KEY (") + chave.join(QLatin1Char(','))
                    + QLatin1Char(')');
    pelk::TransacaoLocal transacao;
    // If no transaction can be started, an error is raised before any change is made.
    if (!transacao.valida())
        PELK_RAISE(0x80040E14u, QStringLiteral("Connection"), QStringLiteral("Não foi possível iniciar uma transação."));
    // The steps run in order: create the _novo table, copy the rows by column name, drop the old
    // table, then rename the new one. At the end the table has its old name.
    const QString tmp = tabela + QStringLiteral("_novo");
    cnnBanco.Execute(QStringLiteral("CREATE TABLE ") + tmp + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
                     + QLatin1Char(')'));
    cnnBanco.Execute(QStringLiteral("INSERT INTO ") + tmp + QStringLiteral(" (") + nomes.join(QLatin1Char(','))
                     + QStringLiteral(") SELECT ") + nomes.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + tabela);
    cnnBanco.Execute(QStringLiteral("DROP TABLE ") + tabela);
    cnnBanco.Execute(QStringLiteral("ALTER TABLE ") + tmp + QStringLiteral(" RENAME TO ") + tabela);
    if (!transacao.confirmar())
        PELK_RAISE(0x80040E14u, QStringLiteral("Connection"), QStringLiteral("Não foi possível confirmar a transação."));
}

// Takes the first field of the result and reads it through Val, so a text that is not a number
// counts as 0.
int contar(const QString &sql)
{
    Recordset rs;
    AbreTabela(sql, rs);
    const int n = int(Val(rs.texto(0)));
    FechaRS(rs);
    return n;
}

// The count comes from the fields of the result, not from its rows, so a query that matches no
// rows still gives the table's width.
int colunas(const QString &sql)
{
    Recordset rs;
    AbreTabela(sql, rs);
    if (!rs.aberto())
        PELK_RAISE(3704u, QStringLiteral("Recordset"), QStringLiteral("Operação não permitida quando o objeto está fechado."));
    const int n = rs.fieldCount();
    FechaRS(rs);
    return n;
}

struct Cfop {
    const char *codigo;
    const char *descricao;
};

// sonda is the one code whose absence from pelk_cfop makes the whole group be inserted.
struct GrupoCfop {
    const char *sonda;
    QList<Cfop> codigos;
};

}  // namespace

void Corrige_Banco()
{
    // Nothing to correct in this version.
}

void AtualizarTabelaDominio()
{
    // Each step passes this name with its own __LINE__.
    const char *proc = "AtualizarTabelaDominio";

    // Legal basis of occurrence N00004: the column is widened once; a text too long for the
    // narrow column is replaced by the short text.
    passo(proc, __LINE__, [] {
        Recordset rs;
        AbreTabela(QStringLiteral("SELECT TOD_BASE_LEGAL FROM PELK_Ocorrencias WHERE TOD_CODIGO = 'N00004'"), rs);
        if (!rs.aberto())
            PELK_RAISE(3704u, QStringLiteral("Recordset"), QStringLiteral("Operação não permitida quando o objeto está fechado."));
        // A width between 0 and 199 makes the column widen to TEXT(200) and take the long text.
        // For example, width 100 gives a rebuild and then the update. Otherwise, if the row exists
        // and its trimmed text runs over 180 characters, the short text replaces it. A negative
        // width is never widened.
        const int largura = rs.tamanhoDefinido(0);
        const bool existe = !rs.eof();
        const QString atual = existe ? rs.texto(0) : QString();
        FechaRS(rs);
        if (largura >= 0 && largura < 200) {
            alterarTipoColuna(QStringLiteral("PELK_Ocorrencias"), QStringLiteral("TOD_BASE_LEGAL"),
                              QStringLiteral("TEXT(200)"));
            cnnBanco.Execute(QStringLiteral("UPDATE PELK_Ocorrencias SET TOD_BASE_LEGAL = ") +
                             SqlTexto(QStringLiteral("Imposto recolhido ")
                                      + QStringLiteral("correspondente ao estoque apurado por desenquadramento de empresa ")
                                      + QStringLiteral("regime de MEE e Imposto pago por situação Irregular conforme ")
                                      + QStringLiteral("previsto no Decreto nº 11.913/2005."))
                             + QStringLiteral(" WHERE TOD_CODIGO = 'N00004'"));
        } else if (existe && atual.trimmed().size() > 180) {
            cnnBanco.Execute(QStringLiteral("UPDATE PELK_Ocorrencias SET TOD_BASE_LEGAL = ") +
                             SqlTexto(QStringLiteral("Imposto recolhido ")
                                      + QStringLiteral("por situação Irregular conforme Artigo 247 do Decreto 13.500/2008."))
                             + QStringLiteral(" WHERE TOD_CODIGO = 'N00004'"));
        }
    });

    // The installation's own municipality, while the list is short and lacks it.
    passo(proc, __LINE__, [] {
        const QString codigo = pelk::configuracao(pelk::chaves::MunicipioAdicionalCodigo).toString().trimmed();
        const QString nome = pelk::configuracao(pelk::chaves::MunicipioAdicionalNome).toString().trimmed();
        // An empty code or one that is not a plain number ends the step. A code such as "12.7"
        // passes the check, and qint64 truncates it to 12.
        if (codigo.isEmpty() || !NumeroSimples(codigo))
            return;
        // Nothing is added once the table holds 224 or more rows.
        if (contar(QStringLiteral("SELECT Count(*) AS TotalMunicipios FROM PELK_Municipio ")) >= 224)
            return;
        Recordset rs;
        // AbreTabela's result is taken as whether the municipality is already listed.
        const bool presente = AbreTabela(QStringLiteral("SELECT 1 FROM PELK_Municipio WHERE COD_MUNIC = ?"), rs,
                                         {qint64(Val(codigo))});
        FechaRS(rs);
        if (presente)
            return;
        cnnBanco.Execute(QStringLiteral("insert into pelk_municipio (cod_munic, nome_munic) values (?, ?)"),
                         {qint64(Val(codigo)), nome});
    });

    struct Ocorrencia {
        const char *codigo, *descricao, *base, *item;
    };
    // Each occurrence is inserted only when its code is absent. tod_tipo_evento is always 1, and
    // the item is stored as text.
    const Ocorrencia ocorrencias[] = {
        {"N00007", "Crédito Extemporâneo",
         "Crédito de NF não aproveitado na PELK do mês de ocorrência do fato gerador e de saldo credor não "
         "transferido para a PELK do mês seguinte.",
         "036"},
        {"N00008", "Antecipação Total",
         "Imposto recolhido correspondente ao estoque apurado por desenquadramento do regime Simples Nacional.", "037"},
    };
    for (const Ocorrencia &o : ocorrencias) {
        // Each occurrence has its own step, so a failure on N00007 does not stop N00008.
        passo(proc, __LINE__, [&o] {
            const QString codigo = QString::fromUtf8(o.codigo);
            if (contar(QStringLiteral("select count(*) from pelk_ocorrencias where tod_codigo = ") + SqlTexto(codigo)
                       + QLatin1Char(' '))
                != 0)
                return;
            cnnBanco.Execute(QStringLiteral("insert into pelk_ocorrencias(tod_codigo, tod_descricao, tod_base_legal, "
                                            "tod_tipo_evento, tod_item_tax) values (")
                             + SqlTexto(codigo) + QLatin1Char(',') + SqlTexto(QString::fromUtf8(o.descricao))
                             + QLatin1Char(',') + SqlTexto(QString::fromUtf8(o.base)) + QStringLiteral(",1,")
                             + SqlTexto(QString::fromUtf8(o.item)) + QLatin1Char(')'));
        });
    }

    // CFOP codes introduced after the table was shipped; a group is probed by one code only.
    static const char *const vendaComb =
        "Venda de combustível ou lubrificante a consumidor ou usuário final estabelecido em outra Unidade da Federação";
    static const char *const entradaSimb = "Entrada simbólica de mercadoria recebida para depósito fechado ou armazém geral";
    static const char *const remessaSimb = "Remessa simbólica de mercadoria depositada em armazém geral ou depósito fechado";
    static const char *const compraIss = "Compra para utilização na prestação de serviço sujeita ao ISSQN";
    const QList<GrupoCfop> grupos = {
        {"5667", {{"5667", vendaComb}}},
        {"1934", {{"1934", entradaSimb}, {"2934", entradaSimb}, {"5934", remessaSimb}, {"6934", remessaSimb}}},
        {"1128", {{"1128", compraIss}, {"2128", compraIss}, {"3128", compraIss}}},
        {"6360",
         {{"1360", "Aquisição de serviço de transporte por contribuinte-substituto em relação ao serviço de transporte (ACR)"},
          {"5360", "Prestação de serviço de transporte a contribuinte-substituto em relação ao serviço de transporte (ACR)"},
          {"6360", "Prestação de serviço de transporte a contribuinte substituto em relação ao serviço de transporte"},
          {"6667", "Venda de combustível ou lubrificante a consumidor ou usuário final estabelecido em outra Unidade da "
                   "Federação diferente da que ocorrer o consumo"},
          {"7667", "Venda de combustível ou lubrificante a consumidor ou usuário final"}}},
    };
    for (const GrupoCfop &g : grupos) {
        // falta starts false, so a probe step that fails leaves the group untouched.
        bool falta = false;
        passo(proc, __LINE__, [&] {
            falta = contar(QStringLiteral("select count(*) from pelk_cfop where codigo = ")
                           + SqlTexto(QString::fromLatin1(g.sonda)) + QLatin1Char(' '))
                    == 0;
        });
        if (!falta)
            continue;
        // Each code is inserted in a step of its own, with item 0 and nivel '3'. Only the probe
        // code is checked, not the others in the group.
        for (const Cfop &c : g.codigos) {
            passo(proc, __LINE__, [&c] {
                cnnBanco.Execute(QStringLiteral("insert into pelk_cfop(codigo, descricao, item, nivel) values (")
                                 + SqlTexto(QString::fromLatin1(c.codigo)) + QLatin1Char(',')
                                 + SqlTexto(QString::fromUtf8(c.descricao)) + QStringLiteral(",0,'3')"));
            });
        }
    }
}

void AtualizaTabelaDeDados()
{
    const char *proc = "AtualizaTabelaDeDados";
    struct Coluna {
        const char *sonda;
        int antes;
        const char *alteracao;
    };
    // A column is added only when the table has exactly the count it had before the column existed.
    const Coluna colunasNovas[] = {
        {"SELECT * FROM PELK_SerieD WHERE ie = 99", 15, "ALTER TABLE PELK_SerieD ADD COLUMN Cancelada TEXT(1) COLLATE NOCASE"},
        {"SELECT * FROM PELK_Declaracao WHERE ie = 99", 6, "ALTER TABLE PELK_Declaracao ADD COLUMN VersaoApuracao INTEGER"},
        {"SELECT * FROM PELK_Contribuinte WHERE ie = 99", 12,
         "ALTER TABLE PELK_Contribuinte ADD COLUMN FecopEspecial TEXT(1) COLLATE NOCASE"},
        {"SELECT * FROM PELK_Contribuinte WHERE ie = 99", 13,
         "ALTER TABLE PELK_Contribuinte ADD COLUMN CNAE TEXT(7) COLLATE NOCASE"},
    };
    for (const Coluna &c : colunasNovas) {
        passo(proc, __LINE__, [&c] {
            if (colunas(QString::fromLatin1(c.sonda)) == c.antes)
                cnnBanco.Execute(QString::fromLatin1(c.alteracao));
        });
    }
}

void CriarEstruturaAnexos()
{
    // Each object missing from the database is created with its own statement, and one that exists
    // is left as it is.
    for (const pelk::esquema::ObjetoAnexo &o : pelk::esquema::objetosAnexos()) {
        passo("CriarEstruturaAnexos", __LINE__, [&o] {
            if (!ExisteTabela(o.nome))
                cnnBanco.Execute(o.criacao);
        });
    }
}

}  // namespace ModPelk
