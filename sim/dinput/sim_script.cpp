/*
 * Keeps prepared answers in the shared state: ScriptAnswers replaces the whole list, and
 * TakeScriptedAnswer hands out the first match and removes it, so each entry serves one call.
 */
#include "sim/dinput/sim_state.h"

namespace simdi {

void ScriptAnswers(const std::vector<ScriptedAnswer>& answers) {
    detail::TheState().script = answers;
}

namespace detail {

bool TakeScriptedAnswer(Method method, std::size_t creation, ScriptedAnswer& answer) {
    std::vector<ScriptedAnswer>& script = TheState().script;
    const bool anyEffect = method == Method::GetForceFeedbackState;
    for (auto it = script.begin(); it != script.end(); ++it) {
        if (it->method == method && (anyEffect || it->creation == creation)) {
            answer = *it;
            script.erase(it);
            // The erase has invalidated the iterator, so the search must end here.
            return true;
        }
    }
    return false;
}

} // namespace detail
} // namespace simdi
