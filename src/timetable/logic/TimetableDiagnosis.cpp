/*
 * Decides whether the teaching needs (a class, a subject, a number of periods and the teachers
 * allowed to teach it) fit into the teachers' free periods, explains in sentences why they do not,
 * and shares each need's periods out among its teachers. The constructor counts each teacher's
 * unavailable slots and collects the teachers named by any need. reasons runs the cheap checks
 * first and the max-flow test last, stopping at the first tier that finds something. shareOut
 * tries a greedy whole-need assignment and falls back to the flow, which can split a need between
 * teachers.
 */
#include "timetable/logic/TimetableDiagnosis.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <climits>
#include <queue>

namespace edvora {

namespace {

// "A", "A and B", "A, B and C".
QString joined(const QStringList &items)
{
    // An empty list gives an empty string, and one item gives that item alone.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// Maximum flow on a small graph (needs and teachers of one school).
class MaxFlow {
public:
    // One adjacency list per node; m_level and m_next are per-node working state for each phase of
    // run.
    explicit MaxFlow(int nodes) : m_edges(nodes), m_level(nodes), m_next(nodes) {}

    int addEdge(int from, int to, int capacity)
    {
        // Each edge is paired with a zero-capacity reverse edge, and each stores the other's index
        // in its own list so that pushing flow can credit the reverse. The return value is the
        // forward edge's index in from's list, which flow() needs later.
        m_edges[from].push_back({to, capacity, int(m_edges[to].size())});
        m_edges[to].push_back({from, 0, int(m_edges[from].size()) - 1});
        return int(m_edges[from].size()) - 1;
    }

    int run(int source, int sink)
    {
        int total = 0;
        // Each phase rebuilds the level graph and pushes augmenting paths until none is left; the
        // loop ends once the sink cannot be reached through edges with room.
        while (levels(source, sink)) {
            std::fill(m_next.begin(), m_next.end(), 0);
            while (int pushed = push(source, sink, INT_MAX))
                total += pushed;
        }
        return total;
    }

    // The flow through the edge added as `index` of `from`.
    int flow(int from, int index, int capacity) const { return capacity - m_edges[from][index].capacity; }

    // Nodes reached from the source through edges with room left.
    std::vector<bool> reachable(int source) const
    {
        // Run after the maximum flow, the nodes reached form the source side of a minimum cut.
        std::vector<bool> seen(m_edges.size(), false);
        std::queue<int> queue;
        queue.push(source);
        seen[source] = true;
        while (!queue.empty()) {
            const int node = queue.front();
            queue.pop();
            for (const Edge &edge : m_edges[node])
                if (edge.capacity > 0 && !seen[edge.to]) {
                    seen[edge.to] = true;
                    queue.push(edge.to);
                }
        }
        return seen;
    }

private:
    struct Edge {
        int to;
        int capacity;
        int reverse;
    };

    bool levels(int source, int sink)
    {
        // Levels are breadth-first distances from the source over edges with room left.
        std::fill(m_level.begin(), m_level.end(), -1);
        std::queue<int> queue;
        queue.push(source);
        m_level[source] = 0;
        while (!queue.empty()) {
            const int node = queue.front();
            queue.pop();
            for (const Edge &edge : m_edges[node])
                if (edge.capacity > 0 && m_level[edge.to] < 0) {
                    m_level[edge.to] = m_level[node] + 1;
                    queue.push(edge.to);
                }
        }
        return m_level[sink] >= 0;
    }

    int push(int node, int sink, int limit)
    {
        if (node == sink)
            return limit;
        // i is a reference into m_next, so an edge found useless stays skipped for the rest of the
        // phase instead of being tried again.
        for (int &i = m_next[node]; i < int(m_edges[node].size()); ++i) {
            Edge &edge = m_edges[node][i];
            if (edge.capacity <= 0 || m_level[edge.to] != m_level[node] + 1)
                continue;
            // The limit shrinks to the bottleneck along the path; the amount pushed is taken from
            // this edge and added to its reverse on the way back up.
            if (const int pushed = push(edge.to, sink, std::min(limit, edge.capacity))) {
                edge.capacity -= pushed;
                m_edges[edge.to][edge.reverse].capacity += pushed;
                return pushed;
            }
        }
        return 0;
    }

    std::vector<std::vector<Edge>> m_edges;
    std::vector<int> m_level;
    std::vector<int> m_next;
};

} // namespace

TimetableDiagnosis::TimetableDiagnosis(const GenerationInput &input)
    : m_input(input), m_weekSlots(input.days * input.periods)
{
    QSet<qint64> seen;
    for (const UnavailableSlot &slot : input.unavailable) {
        if (slot.day < 1 || slot.day > input.days || slot.period < 1 || slot.period > input.periods)
            continue;
        // Slots outside the week were dropped above, and the packed key lets a slot listed twice
        // for one teacher count once.
        const qint64 key = (qint64(slot.teacher) << 16) | (slot.day << 8) | slot.period;
        if (!seen.contains(key)) {
            seen.insert(key);
            ++m_unavailable[slot.teacher];
        }
    }
    QSet<int> teachers;
    for (const TeachingNeed &need : input.needs)
        for (int teacher : need.teachers)
            teachers.insert(teacher);
    // Only teachers named by some need get graph nodes and the per-teacher checks; sorting gives
    // them a fixed order.
    m_teachers = QVector<int>(teachers.begin(), teachers.end());
    std::sort(m_teachers.begin(), m_teachers.end());
}

int TimetableDiagnosis::freePeriods(int teacher) const
{
    // Clamped at 0: with 6 days of 6 periods and 3 distinct unavailable slots the result is 33.
    return std::max(0, m_weekSlots - m_unavailable.value(teacher));
}

QString TimetableDiagnosis::className(int classCode) const
{
    // Falls back to the code as text when no name is on file; a leading 'class ' in any case is
    // cut, so 'Class VII-A' becomes 'VII-A', because the messages add the word.
    QString name = m_input.classNames.value(classCode).trimmed();
    if (name.isEmpty())
        name = QString::number(classCode);
    // Descriptions often begin with "Class" already; the messages add it.
    if (name.startsWith(QStringLiteral("class "), Qt::CaseInsensitive))
        name = name.mid(6).trimmed();
    return name;
}

QString TimetableDiagnosis::classList(const QVector<int> &classCodes) const
{
    QStringList names;
    for (int code : classCodes)
        names << className(code);
    // One code gives 'class VII-A', and more give 'classes VII-A and VII-B'.
    return (classCodes.size() == 1 ? QStringLiteral("class ") : QStringLiteral("classes ")) + joined(names);
}

QString TimetableDiagnosis::subjectName(int subject) const
{
    const QString name = m_input.subjectNames.value(subject).trimmed();
    return name.isEmpty() ? QStringLiteral("subject %1").arg(subject) : name;
}

QString TimetableDiagnosis::teacherName(int teacher) const
{
    const QString name = m_input.teacherNames.value(teacher).trimmed();
    return name.isEmpty() ? QStringLiteral("teacher %1").arg(teacher) : name;
}

// "Mathematics in classes VII-A and VII-B", subject by subject.
QString TimetableDiagnosis::neededLessons(const QVector<int> &needIndexes) const
{
    QMap<int, QVector<int>> classesOf; // subject -> classes, in subject order
    QVector<int> subjects;
    // Subjects keep the order in which they first appear among the needs, and each subject's
    // classes are sorted before naming.
    for (int i : needIndexes) {
        const TeachingNeed &need = m_input.needs[i];
        if (!classesOf.contains(need.subject))
            subjects << need.subject;
        classesOf[need.subject] << need.classCode;
    }
    QStringList parts;
    for (int subject : subjects) {
        QVector<int> classes = classesOf.value(subject);
        std::sort(classes.begin(), classes.end());
        parts << subjectName(subject) + QStringLiteral(" in ") + classList(classes);
    }
    if (parts.size() < 2)
        return parts.join(QString());
    // Three or more parts read 'A, B, and C'; two read 'A, and B'.
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + parts.last();
}

// "the week has 36" or "he is free for only 33 of the week's 36 periods".
QString TimetableDiagnosis::weekOf(const QVector<int> &teachers) const
{
    int free = 0;
    for (int teacher : teachers)
        free += freePeriods(teacher);
    // The free periods of several teachers are reported as one total; a single teacher with no
    // unavailable slot gets the week's size instead.
    if (teachers.size() > 1)
        return QStringLiteral("they have only %1 periods between them").arg(free);
    if (free == m_weekSlots)
        return QStringLiteral("the week has %1").arg(m_weekSlots);
    return QStringLiteral("is free for only %1 of the week's %2").arg(free).arg(m_weekSlots);
}

QStringList TimetableDiagnosis::reasons() const
{
    QStringList reasons;
    // An empty need list gets one fixed message, and none of the other checks run.
    if (m_input.needs.isEmpty())
        return {QStringLiteral("No teacher is assigned to teach any class: enter each teacher's subjects and "
                               "classes in the Teachers Master first.")};

    // A class's own week.
    QMap<int, int> classPeriods;
    for (const TeachingNeed &need : m_input.needs)
        classPeriods[need.classCode] += need.periods;
    for (auto it = classPeriods.cbegin(); it != classPeriods.cend(); ++it)
        if (it.value() > m_weekSlots)
            reasons << QStringLiteral("Class %1 needs %2 periods of teaching but only %3 slots exist")
                           .arg(className(it.key()))
                           .arg(it.value())
                           .arg(m_weekSlots);

    // A need with periods but no allowed teacher can never be placed; needs with zero periods are
    // ignored here and in every later check.
    for (const TeachingNeed &need : m_input.needs)
        if (need.periods > 0 && need.teachers.isEmpty())
            reasons << QStringLiteral("Nobody is assigned to teach %1 in class %2")
                           .arg(subjectName(need.subject), className(need.classCode));
    // The first tier stops here, so the teacher and flow checks never run on needs that cannot be
    // met at all.
    if (!reasons.isEmpty())
        return reasons;

    // One teacher wanted more often than he is free, by the lessons only he
    // may teach: named by subject when they are all of one subject.
    for (int teacher : m_teachers) {
        QVector<int> only;
        int periods = 0;
        QSet<int> subjects;
        for (int i = 0; i < m_input.needs.size(); ++i) {
            const TeachingNeed &need = m_input.needs[i];
            // Only needs whose allowed list is exactly this one teacher count; a need shared with
            // anyone else is left to the flow check.
            if (need.periods > 0 && need.teachers == QVector<int>{teacher}) {
                only << i;
                periods += need.periods;
                subjects.insert(need.subject);
            }
        }
        if (periods <= freePeriods(teacher))
            continue;
        // The one-subject message names the lessons, while the mixed one names only the teacher
        // and the total.
        const bool free = freePeriods(teacher) == m_weekSlots;
        if (subjects.size() == 1)
            reasons << QStringLiteral("%1 can only be taught by %2, who is needed %3 times but %4")
                           .arg(neededLessons(only), teacherName(teacher))
                           .arg(periods)
                           .arg(free ? QStringLiteral("the week has %1 periods").arg(m_weekSlots)
                                     : QStringLiteral("is free for only %1 of the week's %2 periods")
                                           .arg(freePeriods(teacher))
                                           .arg(m_weekSlots));
        else
            reasons << QStringLiteral("%1 is assigned %2 periods but %3")
                           .arg(teacherName(teacher))
                           .arg(periods)
                           .arg(weekOf({teacher}));
    }
    if (!reasons.isEmpty())
        return reasons;

    // Several teachers who share lessons nobody else may teach.
    QVector<int> stuckNeeds;
    QVector<int> stuckTeachers;
    // Reached only when each teacher on his own fits; the flow then finds a group of teachers who
    // are short of periods together.
    if (!flowFits(nullptr, &stuckNeeds, &stuckTeachers)) {
        int periods = 0;
        for (int i : stuckNeeds)
            periods += m_input.needs[i].periods;
        QStringList names;
        for (int teacher : stuckTeachers)
            names << teacherName(teacher);
        reasons << QStringLiteral("%1 can only be taught by %2, who %3 needed %4 times but %5")
                       .arg(neededLessons(stuckNeeds), joined(names),
                            stuckTeachers.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"))
                       .arg(periods)
                       .arg(weekOf(stuckTeachers));
    }
    return reasons;
}

bool TimetableDiagnosis::flowFits(QVector<QVector<Share>> *shares, QVector<int> *stuckNeeds,
                                  QVector<int> *stuckTeachers) const
{
    const int needs = int(m_input.needs.size());
    const int teachers = int(m_teachers.size());
    const int source = 0;
    // Node 0 is the source, 1..needs are the needs, then come one node per teacher and finally the
    // sink; with 2 needs and 3 teachers the sink is 6 and there are 7 nodes. Source-to-need edges
    // carry the need's periods, need-to-teacher edges are effectively unlimited and
    // teacher-to-sink edges carry free periods, so everything fits exactly when the flow equals
    // the periods wanted.
    const int sink = 1 + needs + teachers;
    MaxFlow flow(sink + 1);
    QHash<int, int> teacherNode;
    for (int t = 0; t < teachers; ++t) {
        teacherNode.insert(m_teachers[t], 1 + needs + t);
        flow.addEdge(1 + needs + t, sink, freePeriods(m_teachers[t]));
    }
    int wanted = 0;
    // need -> (teacher, edge index) for reading the shares back
    QVector<QVector<QPair<int, int>>> edges(needs);
    for (int i = 0; i < needs; ++i) {
        const TeachingNeed &need = m_input.needs[i];
        if (need.periods <= 0)
            continue;
        wanted += need.periods;
        flow.addEdge(source, 1 + i, need.periods);
        // The edge index is kept with the teacher so the flow on that edge can be read back as the
        // teacher's share.
        for (int teacher : need.teachers)
            edges[i] << qMakePair(teacher, flow.addEdge(1 + i, teacherNode.value(teacher), INT_MAX / 2));
    }
    const bool fits = flow.run(source, sink) == wanted;
    // Shares are written only when everything fits; each need lists only the teachers who received
    // at least one period.
    if (fits && shares) {
        *shares = QVector<QVector<Share>>(needs);
        for (int i = 0; i < needs; ++i)
            for (const auto &[teacher, index] : edges[i])
                if (const int periods = flow.flow(1 + i, index, INT_MAX / 2))
                    (*shares)[i].append({teacher, periods});
    }
    if (!fits && stuckNeeds && stuckTeachers) {
        // The needs still reachable from the source cannot be met by all the
        // teachers they reach: the tightest group.
        const std::vector<bool> seen = flow.reachable(source);
        // Those teachers' free periods are all used up and still fall short of the needs that
        // reach them.
        for (int i = 0; i < needs; ++i)
            if (seen[1 + i])
                stuckNeeds->append(i);
        for (int t = 0; t < teachers; ++t)
            if (seen[1 + needs + t])
                stuckTeachers->append(m_teachers[t]);
    }
    return fits;
}

bool TimetableDiagnosis::shareOut(QVector<QVector<Share>> *shares) const
{
    // First one teacher a need, the needs with the fewest teachers and the
    // most periods first, each to its teacher with the most free periods
    // left; a split only when that fails.
    const int needs = int(m_input.needs.size());
    QVector<int> order(needs);
    for (int i = 0; i < needs; ++i)
        order[i] = i;
    // The sort is stable, so needs that compare equal keep their input order.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const TeachingNeed &x = m_input.needs[a];
        const TeachingNeed &y = m_input.needs[b];
        if (x.teachers.size() != y.teachers.size())
            return x.teachers.size() < y.teachers.size();
        return x.periods > y.periods;
    });
    QHash<int, int> left;
    for (int teacher : m_teachers)
        left.insert(teacher, freePeriods(teacher));
    QVector<QVector<Share>> whole(needs);
    bool fits = true;
    for (int i : order) {
        const TeachingNeed &need = m_input.needs[i];
        if (need.periods <= 0)
            continue;
        int best = -1;
        // A teacher must have room for the whole need; among those, the one with the most periods
        // left wins, and a tie keeps the earlier teacher in the need's list.
        for (int teacher : need.teachers)
            if (left.value(teacher) >= need.periods && (best < 0 || left.value(teacher) > left.value(best)))
                best = teacher;
        // A single need that no one teacher can hold ends the greedy pass entirely.
        if (best < 0) {
            fits = false;
            break;
        }
        left[best] -= need.periods;
        whole[i].append({best, need.periods});
    }
    if (fits) {
        *shares = whole;
        return true;
    }
    // The flow can split a need between teachers; when even that does not fit, *shares is left as
    // it was and false is returned.
    return flowFits(shares, nullptr, nullptr);
}

} // namespace edvora
