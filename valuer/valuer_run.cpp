#include "valuer/valuer_run.h"

ScoreTable problemScoreTable() {
    ScoreTable table(1, 0);
    table.addGroup(TestGroup(GroupKind::WholeGroup, 1, 2, 0, ""), 0);
    table.addGroup(TestGroup(GroupKind::WholeGroup, 3, 15, 40, ""), 0);
    table.addGroup(TestGroup(GroupKind::WholeGroup, 16, 42, 60, ""), 0);
    return table;
}

int scoreSubmission(const ScoreTable& table, std::int32_t expectedTotal, std::istream& verdicts,
                    std::FILE* out) {
    if (!table.validate(expectedTotal)) return brokenConfigurationStatus;
    const CheckResults results(verdicts);
    std::fprintf(out, "%d", table.totalScore(results));
    return 0;
}
