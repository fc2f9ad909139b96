#include "ListaDocumentos.h"

#include "Dec0003.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Moeda.h"

#include <QEvent>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <sqlite3.h>

namespace pelk::documentos {

using formulario::Dec0003;

namespace {

const QString NomeOrigem = QStringLiteral("ConsultaDocumentos");
// The key columns beyond the form's own are added with this key (hidden, without a title).
const QString ChaveColuna = QStringLiteral("ChaveDocumento");
// Past this many rows written at once, reading the lists again costs less than placing each row.
constexpr int LimiteAlteracoes = 500;

// The consultation a list was filled by, and which of its lists it is: a child of the list.
class OrigemLista : public QObject {
public:
    OrigemLista(ListView *lista, const ConsultaDocumentos *c, int i) : QObject(lista), consulta(c), indice(i)
    {
        setObjectName(NomeOrigem);
    }
    const ConsultaDocumentos *consulta;
    int indice;
};

OrigemLista *origemDa(ListView *lista)
{
    if (lista)
        for (QObject *o : lista->children())
            if (auto *origem = dynamic_cast<OrigemLista *>(o))
                return origem;
    return nullptr;
}

void marcarOrigem(ListView *lista, const ConsultaDocumentos *c, int indice)
{
    if (OrigemLista *o = origemDa(lista)) {
        o->consulta = c;
        o->indice = indice;
        return;
    }
    new OrigemLista(lista, c, indice);
}

// A kept value as a key holds it: a date "dd/mm/yyyy", a number its digits, a text as it is.
QString textoChave(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == qMetaTypeId<Moeda>())
        return v.value<Moeda>().sql();
    return textoDeValor(v);
}

// ---- the order of the query's rows ----------------------------------------------------------

// The engine's classes in its order: nothing, numbers, texts.
int classe(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    return v.typeId() == QMetaType::QString ? 2 : 1;
}

double numero(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return double(v.toDate().toJulianDay());
    if (v.typeId() == qMetaTypeId<Moeda>())
        return v.value<Moeda>().paraDouble();
    return v.toDouble();
}

// Text columns are declared COLLATE NOCASE: their bytes compared with the letters A to Z folded.
int compararSemCaixa(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        auto dobrar = [](char c) { return uchar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
        const uchar p = dobrar(x.at(i)), q = dobrar(y.at(i));
        if (p != q)
            return p < q ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

int compararPasso(const QVariant &a, const QVariant &b, bool porValor)
{
    const int ca = classe(a), cb = classe(b);
    if (porValor && ca && cb) {
        const double x = ModPelk::Val(textoChave(a)), y = ModPelk::Val(textoChave(b));
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ca != cb)
        return ca < cb ? -1 : 1;
    if (ca == 1) {
        const double x = numero(a), y = numero(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return ca == 2 ? compararSemCaixa(a.toString(), b.toString()) : 0;
}

// Where a row of these values (as read) goes among the list's rows, in the query's order: after
// the rows that order equal.
int lugarNaOrdem(ListView *lista, const ListaConsulta &lc, const QVariant *valores)
{
    QVarLengthArray<QVariant, 8> novo;
    for (const PassoOrdem &p : lc.ordem)
        novo.append(ListView::keptValue(lista->columnType(p.coluna), valores[p.coluna]));
    int baixo = 0, alto = lista->rowCount();
    while (baixo < alto) {
        const int meio = baixo + (alto - baixo) / 2;
        int c = 0;
        for (int i = 0; c == 0 && i < lc.ordem.size(); ++i)
            c = compararPasso(novo.at(i), lista->value(meio, lc.ordem.at(i).coluna), lc.ordem.at(i).porValor);
        if (c < 0)
            alto = meio;
        else
            baixo = meio + 1;
    }
    return baixo;
}

// The columns the list is filled with: the form's, then hidden ones for what only the key needs;
// each typed as the consultation says. A list the form has not set up gets nothing but its rows'
// first column. Answers how many columns a row fills.
int prepararColunas(ListView *lista, const ListaConsulta &lc)
{
    if (lista->columnCount() == 0)
        return qMin(int(lc.colunas.size()), 1);
    while (lista->columnCount() < lc.colunas.size())
        lista->addColumn(lista->columnIndex(ChaveColuna) < 0 ? ChaveColuna : QString(), QString(), 0);
    for (int c = 0; c < lc.colunas.size(); ++c)
        lista->setColumnType(c, lc.colunas.at(c).tipo, lc.colunas.at(c).formato);
    return int(lc.colunas.size());
}

int maisColunas(const ConsultaDocumentos &c)
{
    int n = 1;
    for (const ListaConsulta &lc : c.listas)
        n = qMax(n, int(lc.colunas.size()));
    return n;
}

sqlite3 *motor()
{
    const QVariant v = ModPelk::cnnBanco.aberta() ? ModPelk::cnnBanco.db().driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    return nullptr;
}

class RepartirAoMostrar : public QObject {
public:
    RepartirAoMostrar(ListView *lista, std::function<void()> depois)
        : QObject(lista), m_lista(lista), m_depois(std::move(depois))
    {
    }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_lista && evento->type() == QEvent::Show) {
            m_lista->removeEventFilter(this);
            // Once the layout has given the list its width.
            QMetaObject::invokeMethod(this, [this] { repartir(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void repartir()
    {
        QList<int> visiveis;
        for (int c = 0; c < m_lista->columnCount(); ++c)
            if (!m_lista->isColumnHidden(c))
                visiveis.append(c);
        if (!visiveis.isEmpty()) {
            const int n = qMin(int(visiveis.size()), 8);
            const int largura = (m_lista->viewport()->width() - m_lista->pixelsFromTwips(50)) / n - 1;
            for (int c : visiveis)
                m_lista->setColumnWidth(c, qMax(40, largura));
        }
        if (m_depois)
            m_depois();
        deleteLater();
    }

    ListView *m_lista;
    std::function<void()> m_depois;
};

}  // namespace

void repartirColunasAoMostrar(ListView *lista, std::function<void()> depois)
{
    if (lista)
        lista->installEventFilter(new RepartirAoMostrar(lista, std::move(depois)));
}

QString cnpjLista(const QVariant &v)
{
    return ModPelk::Mascara_Tudo(v.toString());
}

// ---- filling ----------------------------------------------------------------------------------

std::function<int(const QSqlQuery &q, QVariant *valores)> colunasEmOrdem(int colunas)
{
    return [colunas](const QSqlQuery &q, QVariant *v) {
        for (int i = 0; i < colunas; ++i)
            v[i] = q.value(i + 1);
        return 0;
    };
}

QString textoConsulta(const ConsultaDocumentos &c)
{
    return c.selecao + QLatin1Char(' ') + c.ordem;
}

bool preencherLista(Dec0003 &f, const ConsultaDocumentos &c)
{
    QVector<ListView *> listas;
    for (const ListaConsulta &lc : c.listas)
        listas.append((f.*(lc.lista))());
    QVector<int> colunas(listas.size());
    for (ListView *l : std::as_const(listas))
        if (l)
            l->beginBatch();
    bool ok = false;
    try {
        for (int i = 0; i < listas.size(); ++i) {
            if (!listas.at(i))
                continue;
            listas.at(i)->clear();
            colunas[i] = prepararColunas(listas.at(i), c.listas.at(i));
            marcarOrigem(listas.at(i), &c, i);
        }
        QVarLengthArray<QVariant, 16> valores(maisColunas(c));
        ok = ModPelk::PercorreTabela(textoConsulta(c), f.chave().parametros(), [&](const QSqlQuery &q) {
            try {
                const int destino = c.linha(q, valores.data());
                if (destino < 0 || destino >= listas.size() || !listas.at(destino))
                    return;
                listas.at(destino)->addValues(valores.data(), colunas.at(destino), c.listas.at(destino).icone,
                                              q.value(0).toLongLong());
            } catch (...) {
                tratarErroSuporte(QStringLiteral("Dec0003"), c.procedimento, __LINE__);
            }
        });
    } catch (...) {
        tratarErroSuporte(QStringLiteral("Dec0003"), c.procedimento, __LINE__);
        ok = false;
    }
    for (ListView *l : std::as_const(listas))
        if (l)
            l->endBatch();
    try {
        if (c.depois)
            c.depois(f);
    } catch (...) {
        tratarErroSuporte(QStringLiteral("Dec0003"), c.procedimento, __LINE__);
    }
    return ok;
}

// ---- rows written -----------------------------------------------------------------------------

// The program sets no other update hook on its connection: the one in place, if any, is an
// enclosing AlteracoesLinhas, which also hears every row.
AlteracoesLinhas::AlteracoesLinhas()
{
    sqlite3 *h = motor();
    if (!h)
        return;
    m_banco = h;
    m_ouvindo = true;
    m_anterior = static_cast<AlteracoesLinhas *>(sqlite3_update_hook(h, &AlteracoesLinhas::registrar, this));
}

AlteracoesLinhas::~AlteracoesLinhas()
{
    encerrar();
}

void AlteracoesLinhas::encerrar()
{
    if (!m_ouvindo)
        return;
    m_ouvindo = false;
    // The connection may have been closed (and another opened) meanwhile.
    if (motor() == m_banco)
        sqlite3_update_hook(static_cast<sqlite3 *>(m_banco), m_anterior ? &AlteracoesLinhas::registrar : nullptr,
                            m_anterior);
}

void AlteracoesLinhas::registrar(void *eu, int, const char *, const char *tabela, long long rowid)
{
    const QString t = QString::fromUtf8(tabela);
    for (auto *a = static_cast<AlteracoesLinhas *>(eu); a; a = a->m_anterior)
        a->m_alteracoes.append({t, qint64(rowid)});
}

bool atualizarLista(Dec0003 &f, ListView *lista, const AlteracoesLinhas &alteracoes)
{
    const OrigemLista *origem = origemDa(lista);
    if (!origem || !alteracoes.ativa())
        return false;
    const ConsultaDocumentos &c = *origem->consulta;
    QVector<qint64> rowids;
    QSet<qint64> vistos;
    for (const AlteracoesLinhas::Alteracao &a : alteracoes.alteracoes())
        if (a.tabela.compare(c.tabela, Qt::CaseInsensitive) == 0 && !vistos.contains(a.rowid)) {
            vistos.insert(a.rowid);
            rowids.append(a.rowid);
        }
    if (rowids.size() > LimiteAlteracoes)
        return false;

    QVector<ListView *> listas;
    for (const ListaConsulta &lc : c.listas) {
        ListView *l = (f.*(lc.lista))();
        // A list filled since by another consultation is filled again whole.
        const OrigemLista *o = origemDa(l);
        if (!l || !o || o->consulta != &c)
            return false;
        listas.append(l);
    }
    const QString sql = c.selecao + QStringLiteral(" AND ") + c.rowid + QStringLiteral(" = ?");
    QVariantList parametros = f.chave().parametros();
    parametros.append(0);
    QVarLengthArray<QVariant, 16> valores(maisColunas(c));
    for (qint64 rowid : std::as_const(rowids)) {
        // The row goes wherever it was, and comes back where it now belongs, if it is still there.
        for (ListView *l : std::as_const(listas))
            for (int r = l->findRowData(rowid); r >= 0; r = l->findRowData(rowid))
                l->removeRow(r);
        parametros.last() = rowid;
        ModPelk::PercorreTabela(sql, parametros, [&](const QSqlQuery &q) {
            try {
                const int destino = c.linha(q, valores.data());
                if (destino < 0 || destino >= listas.size())
                    return;
                ListView *l = listas.at(destino);
                const ListaConsulta &lc = c.listas.at(destino);
                const int n = l->columnCount() == 0 ? qMin(int(lc.colunas.size()), 1) : int(lc.colunas.size());
                l->insertValues(lugarNaOrdem(l, lc, valores.data()), valores.data(), n, lc.icone, rowid);
            } catch (...) {
                tratarErroSuporte(QStringLiteral("Dec0003"), c.procedimento, __LINE__);
            }
        });
    }
    try {
        if (c.depois)
            c.depois(f);
    } catch (...) {
        tratarErroSuporte(QStringLiteral("Dec0003"), c.procedimento, __LINE__);
    }
    return true;
}

// ---- keys -------------------------------------------------------------------------------------

ChaveDocumento chaveDaLinha(ListView *lista, int linha)
{
    const OrigemLista *o = origemDa(lista);
    if (!o || linha < 0 || linha >= lista->rowCount())
        return {};
    ChaveDocumento chave;
    for (const ParteChave &p : o->consulta->listas.at(o->indice).chave)
        chave.append(p.coluna < 0 ? p.constante : textoChave(lista->value(linha, p.coluna)));
    return chave;
}

int linhaDaChave(ListView *lista, const ChaveDocumento &chave)
{
    const OrigemLista *o = origemDa(lista);
    if (!o || chave.isEmpty())
        return -1;
    const QVector<ParteChave> &partes = o->consulta->listas.at(o->indice).chave;
    if (partes.size() != chave.size())
        return -1;
    for (int i = 0; i < partes.size(); ++i)
        if (partes.at(i).coluna < 0 && partes.at(i).constante != chave.at(i))
            return -1;
    for (int r = 0; r < lista->rowCount(); ++r) {
        bool igual = true;
        for (int i = 0; igual && i < partes.size(); ++i)
            if (partes.at(i).coluna >= 0)
                igual = textoChave(lista->value(r, partes.at(i).coluna)) == chave.at(i);
        if (igual)
            return r;
    }
    return -1;
}

}  // namespace pelk::documentos
