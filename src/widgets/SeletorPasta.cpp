/*
 * Runs a volume box and a folder tree over one file system model, and keeps the chosen folder,
 * announcing each change once through pastaAlterada. iniciar fills the box and opens the tree at
 * the home folder; a volume picked in the box goes through unidadeEscolhida, a move in the tree
 * through pastaEscolhida, and both end in definirPasta. Bringing the current folder into view
 * works as a request: mostrarAtual sets it, agendarMostrarAtual queues at most one attempt,
 * tentarMostrarAtual acts only once the tree is visible and the folders above the current one are
 * read, and the user's input drops it.
 */
#include "SeletorPasta.h"

#include "Mensagens.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>

namespace pelk {

// Without a `dono`, the picker is parented to `pai` and so is deleted along with the form.
SeletorPasta::SeletorPasta(QWidget *pai, AposRecusa aposRecusa, QObject *dono)
    : QObject(dono ? dono : pai), m_aposRecusa(aposRecusa)
{
    m_unidades = new QComboBox(pai);
    m_unidades->setObjectName(QStringLiteral("drvDestino"));
    // A volume's path can be long (a mount point deep in the tree): it does not set the width of
    // the box, and so of the form that holds it.
    m_unidades->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_unidades->setMinimumContentsLength(12);
    m_arvore = new QTreeView(pai);
    m_arvore->setObjectName(QStringLiteral("drtDestino"));
    m_modelo = new QFileSystemModel(this);
    // The tree lists folders only, with no "." or ".." rows.
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_arvore->setModel(m_modelo);
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        m_arvore->hideColumn(c);
    m_arvore->setHeaderHidden(true);

    connect(m_unidades, &QComboBox::activated, this, [this] { unidadeEscolhida(); });
    connect(m_arvore->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { pastaEscolhida(); });
    // Each folder the model finishes reading is recorded for acimaDaAtualLidas, and each read may
    // be the one a waiting request needs.
    connect(m_modelo, &QFileSystemModel::directoryLoaded, this, [this](const QString &pasta) {
        m_lidas.insert(pasta);
        agendarMostrarAtual();
    });
    m_arvore->installEventFilter(this);
    // Mouse and wheel events reach the viewport, not the tree itself, so both are watched.
    m_arvore->viewport()->installEventFilter(this);
    // Only the user moves a scroll bar through an action (a click, a drag, the wheel, a key).
    for (QScrollBar *barra : {m_arvore->verticalScrollBar(), m_arvore->horizontalScrollBar()})
        connect(barra, &QAbstractSlider::actionTriggered, this, [this] { m_mostrarAtual = false; });
}

bool SeletorPasta::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::Show:
        if (objeto == m_arvore)
            agendarMostrarAtual();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_mostrarAtual = false;
        break;
    default:
        break;
    }
    // Events are only observed, never consumed: the tree still handles every one.
    return QObject::eventFilter(objeto, evento);
}

void SeletorPasta::mostrarAtual()
{
    m_mostrarAtual = true;
    agendarMostrarAtual();
}

void SeletorPasta::agendarMostrarAtual()
{
    // Many folders read in a row queue a single attempt, not one each.
    if (!m_mostrarAtual || m_tentativaAgendada)
        return;
    // After what is already queued: the form lays out a tree just shown, the model files the
    // rows of a folder just read.
    m_tentativaAgendada = true;
    QMetaObject::invokeMethod(this, [this] {
        // The flag is cleared first so that, if this attempt has to wait, a later read or Show can
        // queue another.
        m_tentativaAgendada = false;
        tentarMostrarAtual();
    }, Qt::QueuedConnection);
}

void SeletorPasta::tentarMostrarAtual()
{
    // On an early return the request stays set, to be retried on the next Show or folder read.
    if (!m_mostrarAtual || !m_arvore->isVisible() || !acimaDaAtualLidas())
        return;
    m_mostrarAtual = false;
    // The model orders a folder's rows a moment after it reports the folder read: ordered now,
    // the row scrolled to stays where it is shown.
    m_modelo->sort(0);
    m_arvore->scrollTo(m_arvore->currentIndex(), QAbstractItemView::PositionAtCenter);
}

bool SeletorPasta::acimaDaAtualLidas() const
{
    const QModelIndex raiz = m_arvore->rootIndex();
    const QModelIndex atual = m_arvore->currentIndex();
    if (!atual.isValid() || atual == raiz)
        return true;
    // Climbs from the parent to the root. For current /home/ana under root "/", both /home and "/"
    // must already be read.
    for (QModelIndex p = atual.parent(); p.isValid(); p = p.parent()) {
        if (!m_lidas.contains(m_modelo->filePath(p)))
            return false;
        if (p == raiz)
            return true;
    }
    return true;
}

QStringList SeletorPasta::unidadesDisponiveis()
{
    QStringList lista;
    // Volumes not valid or not ready are skipped, and a root path met twice is kept once.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString raiz = v.rootPath();
        if (QFileInfo(raiz).isDir() && !lista.contains(raiz))
            lista << raiz;
    }
    const QString daCasa = QStorageInfo(QDir::homePath()).rootPath();
    if (!daCasa.isEmpty() && !lista.contains(daCasa))
        lista << daCasa;
    // Sorting makes the box's order independent of the order the system reports volumes in.
    if (lista.isEmpty())
        lista << QDir::rootPath();
    lista.sort();
    return lista;
}

void SeletorPasta::iniciar()
{
    const QStringList lista = unidadesDisponiveis();
    m_unidades->clear();
    m_unidades->addItems(lista);
    m_unidadeAtual = QStorageInfo(QDir::homePath()).rootPath();
    // If the home folder's volume is not in the list, indexOf gives -1 and the first entry is
    // chosen.
    m_unidades->setCurrentIndex(qMax(0, int(lista.indexOf(m_unidadeAtual))));
    const QString raiz = m_unidades->currentText();
    m_modelo->setRootPath(raiz);
    m_arvore->setRootIndex(m_modelo->index(raiz));
    const QModelIndex casa = m_modelo->index(QDir::homePath());
    // Each ancestor of the home folder is expanded so its row can be shown; the home folder itself
    // stays closed.
    for (QModelIndex p = casa.parent(); p.isValid(); p = p.parent())
        m_arvore->expand(p);
    m_arvore->setCurrentIndex(casa);
    definirPasta(QDir::homePath());
    mostrarAtual();
}

void SeletorPasta::unidadeEscolhida()
{
    const QString unidade = m_unidades->currentText();
    // Picking the volume already in use changes nothing.
    if (unidade == m_unidadeAtual)
        return;
    const QFileInfo info(unidade);
    if (!info.isDir() || !info.isReadable()) {
        if (m_aposRecusa != AposRecusa::VoltaSemAviso)
            MsgBox(QStringLiteral("Driver vazio ou inoperante, por favor selecione outro driver."), Botoes::Ok,
                   Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        if (m_aposRecusa != AposRecusa::MantemUnidade) {
            // Blocking the box's signals keeps restoring the previous entry from emitting signals.
            // m_unidadeAtual is left as it was, so the folder stays put.
            const QSignalBlocker bloqueio(m_unidades);
            m_unidades->setCurrentIndex(qMax(0, m_unidades->findText(m_unidadeAtual)));
        }
        return;
    }
    m_unidadeAtual = unidade;
    m_modelo->setRootPath(unidade);
    const QModelIndex raiz = m_modelo->index(unidade);
    m_arvore->setRootIndex(raiz);
    m_arvore->setCurrentIndex(raiz);
    definirPasta(unidade);
    mostrarAtual();
}

void SeletorPasta::pastaEscolhida()
{
    const QModelIndex i = m_arvore->currentIndex();
    if (i.isValid())
        definirPasta(m_modelo->filePath(i));
}

int SeletorPasta::alturaPastas(int linhas) const
{
    // Each row is as tall as the taller of the text and a small icon, plus 4 pixels. There is no
    // header to add, since it is hidden.
    const int linha = qMax(m_arvore->fontMetrics().height(), m_arvore->style()->pixelMetric(QStyle::PM_SmallIconSize)) + 4;
    return linhas * linha + 2 * m_arvore->frameWidth();
}

void SeletorPasta::definirPasta(const QString &pasta)
{
    const QString nativa = QDir::toNativeSeparators(pasta);
    // The comparison is made in native notation, so choosing the same folder again emits nothing.
    if (nativa == m_pasta)
        return;
    m_pasta = nativa;
    emit pastaAlterada(m_pasta);
}

}  // namespace pelk
