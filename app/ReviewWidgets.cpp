#include "app/ReviewWidgets.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TScoreGraph::TScoreGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbScoreGraph"));
    setMinimumHeight(70);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolTip(tr("Black's score by move: click or drag to go to a move"));
}

QSize TScoreGraph::sizeHint() const
{
    return QSize(400, 110);
}

void TScoreGraph::SetReview(const TReview* review, int lastMoveno)
{
    review_ = review;
    last_ = std::max(lastMoveno, 1);
    update();
}

void TScoreGraph::SetCurrent(int moveno)
{
    if (moveno != current_) {
        current_ = moveno;
        update();
    }
}

QRect TScoreGraph::PlotRect() const
{
    return rect().adjusted(6, 6, -6, -6);
}

double TScoreGraph::XOf(int moveno) const
{
    const QRect r = PlotRect();
    return r.left() + static_cast<double>(moveno) * r.width() / last_;
}

int TScoreGraph::MovenoAt(int x) const
{
    const QRect r = PlotRect();
    if (r.width() <= 0) {
        return 0;
    }
    const double m = static_cast<double>(x - r.left()) * last_ / r.width();
    return std::clamp(static_cast<int>(std::lround(m)), 0, last_);
}

void TScoreGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnGotoMove) {
        OnGotoMove(MovenoAt(static_cast<int>(event->position().x())));
    }
}

void TScoreGraph::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && OnGotoMove) {
        const int m = MovenoAt(static_cast<int>(event->position().x()));
        if (m != current_) {
            OnGotoMove(m);
        }
    }
}

void TScoreGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect r = PlotRect();
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    // The scale: the largest lead shown, at least 10 points.
    double top = 10;
    const int count = review_ ? static_cast<int>(review_->Positions.size()) : 0;
    for (int k = 0; k < count; ++k) {
        if (review_->Positions[k].Done) {
            top = std::max(top, std::abs(review_->Positions[k].Score));
        }
    }
    const double mid = r.top() + r.height() / 2.0;
    auto yOf = [&](double score) { return mid - score / top * (r.height() / 2.0); };

    if (review_ != nullptr && review_->StaleFrom >= 0) {
        painter.fillRect(QRectF(XOf(review_->StaleFrom), r.top(), r.right() - XOf(review_->StaleFrom),
                                r.height()),
                         QColor(220, 220, 220));
    }
    painter.setPen(QPen(palette().mid().color(), 1, Qt::DashLine));
    painter.drawLine(QPointF(r.left(), mid), QPointF(r.right(), mid));

    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    QPainterPath stale;
    bool open = false;
    bool staleOpen = false;
    for (int k = 0; k < count; ++k) {
        const TReviewPosition& p = review_->Positions[k];
        if (!p.Done) {
            open = staleOpen = false;
            continue;
        }
        const QPointF point(XOf(k), yOf(p.Score));
        QPainterPath& into = review_->Usable(k) ? path : stale;
        bool& isOpen = review_->Usable(k) ? open : staleOpen;
        if (isOpen) {
            into.lineTo(point);
        } else {
            into.moveTo(point);
            isOpen = true;
        }
    }
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(160, 160, 160), 1.0));
    painter.drawPath(stale);

    // The shown move.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(200, 30, 30), 1));
    const double x = XOf(std::clamp(current_, 0, last_));
    painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    painter.setPen(palette().text().color());
    QString caption;
    if (review_ != nullptr && review_->Usable(current_)) {
        const double s = review_->Positions[current_].Score;
        caption = s >= 0 ? tr("B+%1").arg(s, 0, 'f', 1) : tr("W+%1").arg(-s, 0, 'f', 1);
    }
    painter.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     tr("Black ahead") + (caption.isEmpty() ? QString() : "   " + caption));
    painter.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom, tr("White ahead"));
}

TMistakesPanel::TMistakesPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnMistakes"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Losses of at least"), this);
    threshold_ = new QDoubleSpinBox(this);
    threshold_->setObjectName(QStringLiteral("edThreshold"));
    threshold_->setRange(0.5, 100);
    threshold_->setSingleStep(0.5);
    threshold_->setDecimals(1);
    threshold_->setValue(5);
    threshold_->setSuffix(tr(" points"));
    label->setBuddy(threshold_);
    row->addWidget(label);
    row->addWidget(threshold_, 1);
    layout->addLayout(row);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lbMistakes"));
    layout->addWidget(list_, 1);
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (OnGotoMove) {
            OnGotoMove(item->data(Qt::UserRole).toInt());
        }
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (OnGotoMove) {
            OnGotoMove(item->data(Qt::UserRole).toInt());
        }
    });
    connect(threshold_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (OnThresholdChanged) {
            OnThresholdChanged(v);
        }
    });
}

double TMistakesPanel::Threshold() const
{
    return threshold_->value();
}

void TMistakesPanel::SetThreshold(double points)
{
    threshold_->setValue(points);
}

void TMistakesPanel::SetMistakes(const std::vector<TMistake>& mistakes)
{
    mistakes_ = mistakes;
    list_->clear();
    for (const TMistake& m : mistakes_) {
        const QString text =
            tr("%1  %2 %3  loses %4  engine: %5")
                .arg(m.Moveno, 3)
                .arg(m.Color == 1 ? tr("Black") : tr("White"))
                .arg(QString::fromStdString(m.Played))
                .arg(m.Loss, 0, 'f', 1)
                .arg(m.Engine.empty() ? QStringLiteral("-") : QString::fromStdString(m.Engine));
        auto* item = new QListWidgetItem(text, list_);
        item->setData(Qt::UserRole, m.Moveno);
    }
}

int TMistakesPanel::NextMistake(int moveno, bool forward) const
{
    if (forward) {
        for (const TMistake& m : mistakes_) {
            if (m.Moveno > moveno) {
                return m.Moveno;
            }
        }
        return -1;
    }
    for (auto m = mistakes_.rbegin(); m != mistakes_.rend(); ++m) {
        if (m->Moveno < moveno) {
            return m->Moveno;
        }
    }
    return -1;
}
