/*
 * Builds a week's timetable from each class's teaching needs so that no teacher is booked twice or
 * at a period he is not free. solve first rejects an empty week and asks TimetableDiagnosis for
 * reasons a timetable cannot exist and for a sharing of each need's periods among its teachers.
 * Search then turns that sharing into fixed lessons, places them greedily and runs a tabu search
 * of swaps within each class, keeping running costs in step with the grid. softBreaches scores any
 * finished timetable against the soft rules, and generate wraps solve behind the generator
 * interface.
 */
#include "timetable/logic/ClashFreeGenerator.h"

#include "timetable/logic/TimetableDiagnosis.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace edvora {

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the wall clock cannot shorten the time limit or the polish
// window.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fair share of a week's lessons on one day.
int dailyShare(int lessons, int days)
{
    // Ceiling division: 7 lessons over 5 days gives (7+4)/5 = 2, so a third lesson on one day is
    // one breach. solve rejects a week of zero days before the search calls this.
    return (lessons + days - 1) / days;
}

// Breaches of the run rule in one day's row of periods (true = teaching).
template <typename Busy>
int runBreaches(int periods, int maxInARow, Busy busy)
{
    int breaches = 0;
    int run = 0;
    for (int p = 0; p < periods; ++p) {
        // A free period resets the run; with maxInARow 3 and five busy periods the run reaches 4
        // and 5, giving two breaches, one per period past the limit.
        run = busy(p) ? run + 1 : 0;
        if (run > maxInARow)
            ++breaches;
    }
    return breaches;
}

// The search: each class's week is a row of cells holding its lessons (or
// nothing); a move swaps two cells of one class, so every class always has
// exactly its lessons. The cost counts teachers double-booked or booked when
// not free (hard) and the soft breaches; a tabu search drives it down,
// working on a cell that breaks a hard rule while there is one and on the
// soft rules afterwards, keeping the best clash-free week seen.
class Search {
public:
    // Turns teacher and class codes into dense indices so every table is a flat vector indexed as
    // row times m_slots (or m_days) plus column; slot s is day s / m_periods and period s %
    // m_periods, both zero-based.
    Search(const GenerationInput &input, const QVector<QVector<TimetableDiagnosis::Share>> &shares,
           const ClashFreeSolver::Options &options)
        : m_input(input), m_options(options), m_days(input.days), m_periods(input.periods),
          m_slots(input.days * input.periods), m_random(options.seed)
    {
        // Teachers and needs by index.
        QHash<int, int> teacherIndex;
        for (const TeachingNeed &need : input.needs)
            for (int teacher : need.teachers)
                if (!teacherIndex.contains(teacher)) {
                    // Indices are given in first-seen order over the needs' teacher lists, so a
                    // teacher with no need gets none and his unavailable slots are dropped below.
                    teacherIndex.insert(teacher, int(m_teacherIds.size()));
                    m_teacherIds.push_back(teacher);
                }
        const int teachers = int(m_teacherIds.size());
        m_blocked.assign(size_t(teachers) * m_slots, 0);
        // Unavailable slots are 1-based; entries for unknown teachers or outside the week are
        // skipped rather than written out of range. With 5 periods, day 2 period 3 maps to slot
        // (2-1)*5+3-1 = 7.
        for (const UnavailableSlot &slot : input.unavailable)
            if (teacherIndex.contains(slot.teacher) && slot.day >= 1 && slot.day <= m_days && slot.period >= 1
                && slot.period <= m_periods)
                m_blocked[size_t(teacherIndex.value(slot.teacher)) * m_slots + (slot.day - 1) * m_periods
                          + slot.period - 1] = 1;

        QHash<int, int> classIndex;
        std::vector<int> load(teachers, 0);
        for (int n = 0; n < input.needs.size(); ++n) {
            const TeachingNeed &need = input.needs[n];
            if (!classIndex.contains(need.classCode)) {
                classIndex.insert(need.classCode, int(m_classCodes.size()));
                m_classCodes.push_back(need.classCode);
            }
            // Pushed once per need, so m_needCap lines up with input.needs, which Lesson::need
            // indexes.
            m_needCap.push_back(dailyShare(need.periods, m_days));
            // One Lesson per period of each share: a need of 4 periods shared 3 and 1 between two
            // teachers yields four lessons, each tied to its teacher for the whole search; swaps
            // never change who teaches a lesson.
            for (const TimetableDiagnosis::Share &share : shares[n])
                for (int k = 0; k < share.periods; ++k) {
                    const int t = teacherIndex.value(share.teacher);
                    m_lessons.push_back({classIndex.value(need.classCode), t, n});
                    ++load[t];
                }
        }
        m_teacherCap.resize(teachers);
        // A teacher's daily cap comes from his whole week's load: 22 lessons over 5 days gives 5 a
        // day.
        for (int t = 0; t < teachers; ++t)
            m_teacherCap[t] = dailyShare(load[t], m_days);
        // Lets pickCell look only at the classes of a clashing teacher when seeking the cell
        // behind a clash.
        m_classesOf.resize(teachers);
        for (const Lesson &lesson : m_lessons)
            if (std::find(m_classesOf[lesson.teacher].begin(), m_classesOf[lesson.teacher].end(), lesson.classIndex)
                == m_classesOf[lesson.teacher].end())
                m_classesOf[lesson.teacher].push_back(lesson.classIndex);

        const size_t classes = m_classCodes.size();
        // -1 marks an empty cell; a class's cells beyond its lessons stay empty, so a swap can
        // move a lesson into a free period.
        m_grid.assign(classes * m_slots, -1);
        m_teacherAt.assign(size_t(teachers) * m_slots, 0);
        m_teacherDay.assign(size_t(teachers) * m_days, 0);
        m_needDay.assign(input.needs.size() * size_t(m_days), 0);
        // Each teacher-slot key maps to its index in m_conflicts or -1, giving constant-time add
        // and remove in noteConflict.
        m_conflictPos.assign(size_t(teachers) * m_slots, -1);
        // Zero never blocks, since iterations start at 1.
        m_tabuUntil.assign(classes * m_slots, 0);
    }

    // Two phases: while clashes remain, weight 50 drives them out; after the first clash-free week
    // it polishes the soft cost until polishUntil, keeping the best grid. It returns without a
    // timetable only on cancel or on timeout before any clash-free week.
    ClashFreeSolver::Result run()
    {
        ClashFreeSolver::Result result;
        const Clock::time_point start = Clock::now();
        placeGreedily();
        const long long firstHard = m_hard;
        long long bestHard = m_hard;
        bool solved = false;
        double polishUntil = 0;
        long long bestSoft = 0;
        std::vector<int> best;
        int stale = 0;

        for (long long iteration = 1;; ++iteration) {
            // The clock, cancel flag and progress are read only on iterations 1, 257, 513 and so
            // on, which keeps polling cheap.
            if ((iteration & 255) == 1) { // from the first, so a cancel is never missed
                const double elapsed = secondsSince(start);
                if (m_options.cancel && m_options.cancel->load()) {
                    result.status = ClashFreeSolver::Status::Cancelled;
                    result.reasons << QString::fromLatin1(ClashFreeSolver::CancelledMessage);
                    return result;
                }
                // Polishing ends at polishUntil, or at once when the best week has no soft breach.
                if (solved && (elapsed >= polishUntil || bestSoft == 0))
                    break;
                // Past the limit a week already found is still returned; only without one is a
                // timeout reported.
                if (elapsed >= m_options.timeLimitSeconds) {
                    if (solved)
                        break;
                    result.status = ClashFreeSolver::Status::TimedOut;
                    result.reasons << QStringLiteral(
                                          "No timetable without clashes was found within %1 seconds. The teachers' "
                                          "free periods may be too few for what the classes need; try a longer time, "
                                          "fewer unavailable periods or more teachers for the busiest subjects.")
                                          .arg(m_options.timeLimitSeconds);
                    return result;
                }
                if (m_options.progress) {
                    // Before a solution, 0 to 90 by the share of the first clash count removed (40
                    // at first and best 10 gives 90*30/40 = 67); after, 90 to 100 across the
                    // polish window. Clamped to 99 so only solve stores 100.
                    const int percent = solved ? 90 + int(10 * (elapsed - result.firstSolutionMs / 1000)
                                                          / std::max(1e-3, polishUntil - result.firstSolutionMs / 1000))
                                               : int(90 * (firstHard - bestHard) / std::max(1LL, firstHard));
                    m_options.progress->store(std::clamp(percent, 0, 99));
                }
            }

            // A new best is taken only when clash-free and either the first such week or strictly
            // fewer soft breaches than the best so far.
            if (m_hard == 0 && (!solved || m_soft < bestSoft)) {
                if (!solved) {
                    solved = true;
                    // With weight 1 a clash costs no more than one soft breach, so the polish may
                    // pass through clashes.
                    m_hardWeight = 1;
                    result.firstSolutionMs = secondsSince(start) * 1000;
                    const double first = result.firstSolutionMs / 1000;
                    // The polish lasts as long as the first solution took, at least
                    // minPolishSeconds, within the limit: first at 2 s with minimum 3 runs until 5
                    // s; first at 10 s until 20 s; first at 20 s with a 30 s limit until 30 s.
                    polishUntil = std::min(m_options.timeLimitSeconds,
                                           first + std::max(first, m_options.minPolishSeconds));
                }
                bestSoft = m_soft;
                best = m_grid;
                stale = 0;
            }
            // Feeds only the progress figure.
            bestHard = std::min(bestHard, m_hard);
            if (solved && bestSoft == 0)
                break;
            // Once clash-free, the weight of a clash follows the search: up
            // while it stays among clashes, down while it is clear of them.
            if (solved && iteration % 2000 == 0)
                m_hardWeight = m_hard > 0 ? std::min<long long>(m_hardWeight + 1, 50)
                                          : std::max<long long>(m_hardWeight - 1, 1);
            // Passing -1 before a solution turns off aspiration in step, as there is no best soft
            // count yet.
            step(iteration, solved ? bestSoft : -1);
            // Stuck in a corner of the clash-free weeks: start again from the best.
            if (solved && ++stale > 20000) {
                // After 20000 iterations without a new best, restore rebuilds every counter from
                // the saved grid.
                restore(best);
                stale = 0;
            }
        }
        // The loop leaves only once solved, so best holds the best clash-free grid and that, not
        // the current grid, is output.
        restore(best);
        result.status = ClashFreeSolver::Status::Solved;
        // Emitted class by class in slot order, converting back to 1-based day and period and to
        // the input's teacher and class codes.
        for (size_t c = 0; c < m_classCodes.size(); ++c)
            for (int s = 0; s < m_slots; ++s) {
                const int id = m_grid[c * m_slots + s];
                if (id < 0)
                    continue;
                const Lesson &lesson = m_lessons[id];
                result.slots.append({1 + s / m_periods, 1 + s % m_periods, m_classCodes[c],
                                     m_teacherIds[lesson.teacher], m_input.needs[lesson.need].subject});
            }
        // Recounted from the output slots by softBreaches rather than taken from m_soft.
        result.breaches = ClashFreeSolver::softBreaches(m_input, result.slots);
        return result;
    }

private:
    struct Lesson {
        int classIndex;
        int teacher; // index into m_teacherIds
        int need;    // index into the input's needs
    };

    // A hard breach weighs as much as this many soft ones: more while no
    // clash-free week has been found, little afterwards so that the search
    // may pass through a clash on its way to a better spread week.
    long long m_hardWeight = 50;

    int at(int c, int s) const { return m_grid[size_t(c) * m_slots + s]; }

    // Each lesson beyond the first is one clash, and every lesson at a slot the teacher is not
    // free for counts again: 3 lessons at a blocked slot cost 2 + 3 = 5; one at a free slot costs
    // 0.
    long long hardAt(int t, int s) const
    {
        const size_t key = size_t(t) * m_slots + s;
        const int count = m_teacherAt[key];
        return std::max(0, count - 1) + (m_blocked[key] ? count : 0);
    }

    // Lessons beyond the teacher's daily cap plus run breaches; a period counts as teaching if he
    // has any lesson there, so a clash counts once for runs.
    long long teacherDayCost(int t, int d) const
    {
        const int *row = &m_teacherAt[size_t(t) * m_slots + d * m_periods];
        return std::max(0, m_teacherDay[size_t(t) * m_days + d] - m_teacherCap[t])
               + runBreaches(m_periods, m_input.maxInARow, [row](int p) { return row[p] > 0; });
    }

    // A need of 5 over 5 days has cap 1, so 3 lessons on one day cost 2.
    long long needDayCost(int n, int d) const
    {
        return std::max(0, m_needDay[size_t(n) * m_days + d] - m_needCap[n]);
    }

    // The hard and soft cost of everything a swap of cells a and b of class
    // c touches.
    void touched(int c, int a, int b, long long *hard, long long *soft) const
    {
        const int la = at(c, a), lb = at(c, b);
        int teachers[2] = {la >= 0 ? m_lessons[la].teacher : -1, lb >= 0 ? m_lessons[lb].teacher : -1};
        // Dropping the duplicate keeps a teacher or need shared by both cells from being counted
        // twice in the delta.
        if (teachers[1] == teachers[0])
            teachers[1] = -1;
        int needs[2] = {la >= 0 ? m_lessons[la].need : -1, lb >= 0 ? m_lessons[lb].need : -1};
        if (needs[1] == needs[0])
            needs[1] = -1;
        // Only the two lessons' teachers and needs on the days of a and b change, so a swap's
        // delta is measured from these alone; a shared day is counted once.
        const int da = a / m_periods, db = b / m_periods;
        *hard = 0;
        *soft = 0;
        for (int t : teachers) {
            if (t < 0)
                continue;
            *hard += hardAt(t, a) + hardAt(t, b);
            *soft += teacherDayCost(t, da) + (db != da ? teacherDayCost(t, db) : 0);
        }
        for (int n : needs) {
            if (n < 0)
                continue;
            *soft += needDayCost(n, da) + (db != da ? needDayCost(n, db) : 0);
        }
    }

    // Adds (+1) or removes (-1) a lesson at slot s from the three running counts; every change to
    // m_grid goes through it so the counts match the grid.
    void take(int id, int s, int sign)
    {
        const Lesson &lesson = m_lessons[id];
        m_teacherAt[size_t(lesson.teacher) * m_slots + s] += sign;
        m_teacherDay[size_t(lesson.teacher) * m_days + s / m_periods] += sign;
        m_needDay[size_t(lesson.need) * m_days + s / m_periods] += sign;
    }

    // Moves each occupied cell's counts to the other slot before swapping ids. It leaves m_hard,
    // m_soft and the conflict list to the caller, which lets step try a swap and undo it.
    void swapCells(int c, int a, int b)
    {
        int &ca = m_grid[size_t(c) * m_slots + a];
        int &cb = m_grid[size_t(c) * m_slots + b];
        if (ca >= 0) {
            take(ca, a, -1);
            take(ca, b, +1);
        }
        if (cb >= 0) {
            take(cb, b, -1);
            take(cb, a, +1);
        }
        std::swap(ca, cb);
    }

    // Keeps m_conflicts the set of teacher-slot keys with hard cost above zero; removal moves the
    // last key into the freed place and updates its position, so the list has no order.
    void noteConflict(int t, int s)
    {
        const size_t key = size_t(t) * m_slots + s;
        const bool conflicted = hardAt(t, s) > 0;
        int &pos = m_conflictPos[key];
        if (conflicted && pos < 0) {
            pos = int(m_conflicts.size());
            m_conflicts.push_back(int(key));
        } else if (!conflicted && pos >= 0) {
            const int last = m_conflicts.back();
            m_conflicts[pos] = last;
            m_conflictPos[last] = pos;
            m_conflicts.pop_back();
            pos = -1;
        }
    }

    void applySwap(int c, int a, int b)
    {
        long long hardBefore, softBefore, hardAfter, softAfter;
        touched(c, a, b, &hardBefore, &softBefore);
        swapCells(c, a, b);
        touched(c, a, b, &hardAfter, &softAfter);
        m_hard += hardAfter - hardBefore;
        m_soft += softAfter - softBefore;
        // The teachers now at a or b are checked at both slots; a lesson that left one slot now
        // sits in the other, so its teacher's old and new slots are both covered.
        for (int s : {a, b})
            for (int id : {at(c, a), at(c, b)})
                if (id >= 0)
                    noteConflict(m_lessons[id].teacher, s);
    }

    // Two empty cells count as the same; swapping lessons with the same teacher and need changes
    // nothing, so step skips such partners.
    bool sameLesson(int x, int y) const
    {
        if (x < 0 || y < 0)
            return x == y;
        return m_lessons[x].teacher == m_lessons[y].teacher && m_lessons[x].need == m_lessons[y].need;
    }

    // Every lesson into the cell of its class where its teacher is least
    // busy so far, the busiest teachers' lessons first.
    void placeGreedily()
    {
        std::vector<int> load(m_teacherIds.size(), 0);
        for (const Lesson &lesson : m_lessons)
            ++load[lesson.teacher];
        std::vector<int> order(m_lessons.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // The seeded shuffle orders lessons of equally loaded teachers randomly; stable_sort keeps
        // that order within each load.
        std::shuffle(order.begin(), order.end(), m_random);
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return load[m_lessons[x].teacher] > load[m_lessons[y].teacher]; });
        for (int id : order) {
            const Lesson &lesson = m_lessons[id];
            int bestSlot = -1;
            long long bestCost = 0;
            // A random starting slot spreads ties, since only a strictly lower cost replaces the
            // first slot found.
            const int offset = int(m_random() % m_slots);
            for (int k = 0; k < m_slots; ++k) {
                const int s = (k + offset) % m_slots;
                if (at(lesson.classIndex, s) >= 0)
                    continue;
                const size_t key = size_t(lesson.teacher) * m_slots + s;
                // 50 per lesson the teacher already has there, 100 more if he is not free, plus
                // lessons of this need already that day: a free slot where he has one lesson and
                // the need has 2 that day costs 52.
                const long long cost = 50LL * (m_teacherAt[key] + (m_blocked[key] ? 2 : 0))
                                       + m_needDay[size_t(lesson.need) * m_days + s / m_periods];
                if (bestSlot < 0 || cost < bestCost) {
                    bestSlot = s;
                    bestCost = cost;
                }
            }
            m_grid[size_t(lesson.classIndex) * m_slots + bestSlot] = id;
            take(id, bestSlot, +1);
        }
        // The grid was filled without the running totals, so they and the conflict list are
        // computed once from scratch.
        recount();
    }

    // The breaches of the whole week counted afresh (and the clashing cells
    // noted) after the grid was filled or put back.
    void recount()
    {
        m_hard = 0;
        m_soft = 0;
        for (size_t t = 0; t < m_teacherIds.size(); ++t) {
            for (int s = 0; s < m_slots; ++s) {
                m_hard += hardAt(int(t), s);
                noteConflict(int(t), s);
            }
            for (int d = 0; d < m_days; ++d)
                m_soft += teacherDayCost(int(t), d);
        }
        for (int n = 0; n < m_input.needs.size(); ++n)
            for (int d = 0; d < m_days; ++d)
                m_soft += needDayCost(n, d);
    }

    void restore(const std::vector<int> &grid)
    {
        // An empty grid means no best was saved, and nothing changes.
        if (grid.empty())
            return;
        std::fill(m_teacherAt.begin(), m_teacherAt.end(), 0);
        std::fill(m_teacherDay.begin(), m_teacherDay.end(), 0);
        std::fill(m_needDay.begin(), m_needDay.end(), 0);
        m_grid = grid;
        for (size_t cell = 0; cell < m_grid.size(); ++cell)
            if (m_grid[cell] >= 0)
                take(m_grid[cell], int(cell % m_slots), +1);
        // Old entries are cleared through their keys before recount adds the current ones; a stale
        // position would make noteConflict take a key as still listed.
        for (int key : m_conflicts)
            m_conflictPos[key] = -1;
        m_conflicts.clear();
        recount();
    }

    // A cell to move: one with a hard breach while there is one, else one
    // whose lesson breaks a soft rule (or any, when none is found quickly).
    bool pickCell(int *c, int *s)
    {
        // A random clashing teacher-slot, then among his classes holding his lesson there one is
        // chosen by reservoir sampling: the k-th match replaces the choice with chance 1/k.
        if (!m_conflicts.empty()) {
            const int key = m_conflicts[m_random() % m_conflicts.size()];
            const int t = key / m_slots;
            *s = key % m_slots;
            std::vector<int> &classes = m_classesOf[t];
            int seen = 0;
            for (int candidate : classes) {
                const int id = at(candidate, *s);
                if (id >= 0 && m_lessons[id].teacher == t && m_random() % ++seen == 0)
                    *c = candidate;
            }
            return seen > 0;
        }
        const int classes = int(m_classCodes.size());
        // Up to 64 random cells are tried for a lesson over its need's or teacher's daily cap;
        // failing that, the last drawn cell is used, which may be empty.
        for (int tries = 0; tries < 64; ++tries) {
            *c = int(m_random() % classes);
            *s = int(m_random() % m_slots);
            const int id = at(*c, *s);
            if (id < 0)
                continue;
            const Lesson &lesson = m_lessons[id];
            const int d = *s / m_periods;
            if (needDayCost(lesson.need, d) > 0 || teacherDayCost(lesson.teacher, d) > 0)
                return true;
        }
        return true;
    }

    void step(long long iteration, long long bestSoft)
    {
        int c = 0, a = 0;
        if (!pickCell(&c, &a))
            return;
        int chosen = -1;
        long long chosenDelta = 0;
        int ties = 0;
        // About 2 steps in 100 make a random move from the picked cell, ignoring cost and tabu, to
        // leave a local minimum.
        if (m_random() % 100 < 2) {
            chosen = int(m_random() % m_slots);
        } else {
            long long hardBefore, softBefore, hardAfter, softAfter;
            for (int b = 0; b < m_slots; ++b) {
                if (b == a || sameLesson(at(c, a), at(c, b)))
                    continue;
                touched(c, a, b, &hardBefore, &softBefore);
                // Each candidate is swapped, measured and swapped back, so the counters are
                // unchanged after the loop; only applySwap alters m_hard and m_soft.
                swapCells(c, a, b);
                touched(c, a, b, &hardAfter, &softAfter);
                swapCells(c, a, b);
                const long long hardDelta = hardAfter - hardBefore;
                // With weight 50, removing one clash while adding 3 soft breaches gives -50 + 3 =
                // -47, preferred to a neutral move.
                const long long delta = m_hardWeight * hardDelta + softAfter - softBefore;
                // Tabu cells may move only to a week better than any seen.
                const bool aspires = m_hard + hardDelta == 0 && bestSoft >= 0 && m_soft + softAfter - softBefore < bestSoft;
                // Aspiration needs a clash-free result strictly better than bestSoft; bestSoft -1
                // before a solution makes it false.
                if (m_tabuUntil[size_t(c) * m_slots + b] > iteration && !aspires)
                    continue;
                // The lowest delta wins even when positive, so the search moves on every step;
                // equal deltas are chosen among by reservoir sampling.
                if (chosen < 0 || delta < chosenDelta) {
                    chosen = b;
                    chosenDelta = delta;
                    ties = 1;
                } else if (delta == chosenDelta && m_random() % ++ties == 0) {
                    chosen = b;
                }
            }
        }
        if (chosen < 0 || chosen == a)
            return;
        applySwap(c, a, chosen);
        // Slot a of this class may not be a swap partner for the next 4 to 11 iterations, which
        // blocks moving the lesson straight back unless aspiration allows.
        m_tabuUntil[size_t(c) * m_slots + a] = iteration + 4 + m_random() % 8;
    }

    const GenerationInput &m_input;
    const ClashFreeSolver::Options &m_options;
    const int m_days;
    const int m_periods;
    const int m_slots;
    std::mt19937 m_random;

    std::vector<int> m_teacherIds;
    std::vector<int> m_classCodes;
    std::vector<Lesson> m_lessons;
    std::vector<int> m_needCap;    // per need: lessons a day within the fair share
    std::vector<int> m_teacherCap; // per teacher: likewise
    std::vector<std::vector<int>> m_classesOf; // per teacher: the classes he teaches
    std::vector<char> m_blocked;   // teacher x slot: not free

    std::vector<int> m_grid;       // class x slot: lesson id or -1
    std::vector<int> m_teacherAt;  // teacher x slot: lessons
    std::vector<int> m_teacherDay; // teacher x day: lessons
    std::vector<int> m_needDay;    // need x day: lessons
    std::vector<int> m_conflicts;  // teacher x slot keys with a hard breach
    std::vector<int> m_conflictPos;
    // Iteration until which the cell may not be a swap partner.
    std::vector<long long> m_tabuUntil; // class x slot
    // Running totals kept in step with the grid by applySwap and recount.
    long long m_hard = 0;
    long long m_soft = 0;
};

} // namespace

// Any reason from the diagnosis leaves status Impossible, the Result default; only a clean
// diagnosis with a sharing reaches the search.
ClashFreeSolver::Result ClashFreeSolver::solve(const GenerationInput &input, const Options &options)
{
    Result result;
    if (input.days < 1 || input.periods < 1) {
        result.reasons << QStringLiteral("The week needs at least one day and one period.");
        return result;
    }
    const TimetableDiagnosis diagnosis(input);
    result.reasons = diagnosis.reasons();
    QVector<QVector<TimetableDiagnosis::Share>> shares;
    if (!result.reasons.isEmpty() || !diagnosis.shareOut(&shares)) {
        if (result.reasons.isEmpty()) // cannot happen: a sharing exists when the counts fit
            result.reasons << QStringLiteral("The teachers' free periods cannot cover what the classes need.");
        return result;
    }
    Search search(input, shares, options);
    // Search holds references to input and options, so it lives only inside this call.
    result = search.run();
    // 100 is stored only here, on success.
    if (result.status == Status::Solved && options.progress)
        options.progress->store(100);
    return result;
}

// Works from the slots alone, so it can score any timetable for the input. Subject caps sum all
// needs of a class and subject: needs of 3 and 2 over 5 days give a cap of 1 a day.
SoftBreaches ClashFreeSolver::softBreaches(const GenerationInput &input, const QVector<TimetableSlot> &slots)
{
    SoftBreaches breaches;
    const int days = input.days;
    const int periods = input.periods;
    QHash<QPair<int, int>, int> needLessons; // (class, subject) -> lessons a week
    for (const TeachingNeed &need : input.needs)
        needLessons[qMakePair(need.classCode, need.subject)] += need.periods;
    QHash<QPair<int, int>, QVector<int>> subjectDays; // (class, subject) -> lessons per day
    QHash<int, QVector<int>> teacherDays;             // teacher -> lessons per day
    QHash<int, QVector<char>> teacherBusy;            // teacher -> busy per slot
    for (const TimetableSlot &slot : slots) {
        auto &perDay = subjectDays[qMakePair(slot.classCode, slot.subject)];
        // Resizing keeps existing counts and grows a new vector with zeros; day and period are
        // taken as 1-based and inside the week.
        perDay.resize(days);
        ++perDay[slot.day - 1];
        auto &teacherPerDay = teacherDays[slot.teacher];
        teacherPerDay.resize(days);
        ++teacherPerDay[slot.day - 1];
        auto &busy = teacherBusy[slot.teacher];
        busy.resize(days * periods);
        busy[(slot.day - 1) * periods + slot.period - 1] = 1;
    }
    for (auto it = subjectDays.cbegin(); it != subjectDays.cend(); ++it) {
        // A class and subject with no need gets share 0, so every one of its lessons counts.
        const int share = dailyShare(needLessons.value(it.key()), days);
        for (int lessons : it.value())
            breaches.subjectTwiceADay += std::max(0, lessons - share);
    }
    for (auto it = teacherDays.cbegin(); it != teacherDays.cend(); ++it) {
        // The teacher's cap comes from his week total in the slots themselves.
        int week = 0;
        for (int lessons : it.value())
            week += lessons;
        for (int lessons : it.value())
            breaches.teacherCrowdedDay += std::max(0, lessons - dailyShare(week, days));
        const QVector<char> &busy = teacherBusy.value(it.key());
        // Runs are counted day by day, so a run never carries over into the next day.
        for (int d = 0; d < days; ++d)
            breaches.tooManyInARow +=
                runBreaches(periods, input.maxInARow, [&](int p) { return busy[d * periods + p] != 0; });
    }
    return breaches;
}

// Reasons are joined one per line; for Impossible the heading goes first, while timeouts and
// cancels carry only their reasons.
bool ClashFreeGenerator::generate(const GenerationInput &input, QVector<TimetableSlot> *slots, QString *error) const
{
    ClashFreeSolver::Result result = ClashFreeSolver::solve(input, m_options);
    if (result.status != ClashFreeSolver::Status::Solved) {
        *error = result.reasons.join(QLatin1Char('\n'));
        if (result.status == ClashFreeSolver::Status::Impossible)
            error->prepend(QString::fromLatin1(ImpossibleHeading) + QLatin1Char('\n'));
        return false;
    }
    *slots = std::move(result.slots);
    return true;
}

} // namespace edvora
