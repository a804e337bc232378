#include "WriteBack.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// How a command's result bears on the job.
enum class Answer { Accepted, Refused, Unanswered, Cancelled };

Answer AnswerOf(const VISCAResult& r)
{
    if (r.Succeeded())
        return Answer::Accepted;
    switch (r.outcome) {
    case VISCAOutcome::Timeout:
    case VISCAOutcome::Dropped:
    case VISCAOutcome::Offline:
    case VISCAOutcome::BadAddress:
    case VISCAOutcome::NoTransport:
        // Nothing reaches the camera, or it does not answer: stop sending.
        return Answer::Unanswered;
    case VISCAOutcome::Cancelled:
        return Answer::Cancelled;
    default:
        // The camera answered, but not with a yes (an error, a malformed or
        // foreign reply), or the engine refused this one request.
        return Answer::Refused;
    }
}

std::string Names(const std::vector<const ControlRow*>& rows)
{
    std::string out;
    for (const ControlRow* row : rows) {
        if (!out.empty())
            out += ", ";
        out += WriteBackRowName(*row);
    }
    return out.empty() ? "none" : out;
}

class Job : public WriteBackJob, public std::enable_shared_from_this<Job> {
public:
    VISCAEngine* engine = nullptr;
    std::string address;
    bool serial = false;
    WriteBackOptions options;
    MyCameraInfo target;
    std::vector<ApplyStep> steps;
    std::vector<int> progress; // per step
    std::function<void(const WriteBackCommand&)> onCommand;
    std::function<void(const WriteBackOutcome&)> done;
    WriteBackOutcome outcome;
    size_t step = 0;
    size_t command = 0;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};

    void Cancel() override { cancelled = true; }
    bool IsCancelled() const override { return cancelled; }
    const std::vector<ApplyStep>& Steps() const override { return steps; }

    void Run()
    {
        if (cancelled && command == 0)
            return Finish(WriteBackEnd::Cancelled, step);
        if (step >= steps.size())
            return Finish(WriteBackEnd::Completed, step);
        VISCARequest request;
        request.type = steps[step].commands[command].type;
        request.args = steps[step].commands[command].args;
        auto self = shared_from_this();
        engine->Submit(
            address, serial, request, [self](const VISCAResult& r) { self->OnResult(r); }, options.owner);
    }

    void OnResult(const VISCAResult& r)
    {
        const ApplyStep& s = steps[step];
        const Answer answer = AnswerOf(r);
        outcome.last = r;
        if (answer != Answer::Cancelled)
            outcome.commandsSent++;
        if (answer == Answer::Accepted)
            outcome.commandsAccepted++;

        WriteBackCommand report;
        report.row = s.row;
        report.command = s.commands[command];
        report.result = r;
        report.step = static_cast<int>(step);
        report.steps = static_cast<int>(steps.size());

        switch (answer) {
        case Answer::Accepted:
            if (++command < s.commands.size()) {
                // The setting's further commands go even after a cancel: it
                // is one setting.
                Report(report);
                return Continue(false);
            }
            ControlCopy(*s.row, target, outcome.info);
            outcome.written.push_back(s.row);
            report.progress = progress[step];
            Report(report);
            return NextStep();
        case Answer::Refused:
            // The rest of its commands would build on this one. Refused at
            // its first command, the setting stays as it was; later, the
            // camera has taken part of it.
            (command == 0 ? outcome.refused : outcome.partly).push_back(s.row);
            report.progress = progress[step];
            Report(report);
            return NextStep();
        case Answer::Unanswered:
            outcome.silentAt = s.row;
            Report(report);
            return Finish(WriteBackEnd::Silent, step);
        case Answer::Cancelled:
            Report(report);
            return Finish(WriteBackEnd::Cancelled, step);
        }
    }

    void NextStep()
    {
        step++;
        command = 0;
        Continue(true);
    }

    // The next command after the pause; a cancel (CANCELLABLE: between two
    // steps) ends the job at once.
    void Continue(bool cancellable)
    {
        if (cancellable && cancelled)
            return Finish(WriteBackEnd::Cancelled, step);
        if (step >= steps.size())
            return Finish(WriteBackEnd::Completed, step);
        if (options.pauseMs <= 0)
            return Run();
        auto self = shared_from_this();
        engine->After(options.pauseMs, [self]() { self->Run(); });
    }

    void Report(const WriteBackCommand& report)
    {
        if (onCommand)
            onCommand(report);
    }

    // Ends the job; the steps from FIRST_NOT_SENT on were not written.
    void Finish(WriteBackEnd end, size_t firstNotSent)
    {
        if (finished.exchange(true))
            return;
        outcome.end = end;
        for (size_t i = firstNotSent; i < steps.size(); i++)
            outcome.notSent.push_back(steps[i].row);
        if (done)
            done(outcome);
        // Nothing of the caller is kept beyond the end.
        onCommand = nullptr;
        done = nullptr;
    }
};

// The progress shown after each step: the last mark of the write-back's rows
// up to the step's row, the gain limit's only when the gain limit is sent.
std::vector<int> ProgressOf(const std::vector<ApplyStep>& steps)
{
    std::vector<int> out(steps.size(), 0);
    int last = 0;
    size_t k = 0;
    for (const ControlRow* row : ApplyOrderRows(ApplyOrder::WriteBack)) {
        if (!row)
            continue;
        const bool sent = k < steps.size() && steps[k].row == row;
        const int mark = WriteBackProgress(*row);
        const bool gainLimit = row->member && std::strcmp(row->member, "m_nGainLimit") == 0;
        if (mark >= 0 && (sent || !gainLimit))
            last = mark;
        if (sent)
            out[k++] = last;
    }
    return out;
}

} // namespace

const char* WriteBackEndName(WriteBackEnd end)
{
    switch (end) {
    case WriteBackEnd::Completed:
        return "completed";
    case WriteBackEnd::Cancelled:
        return "cancelled";
    case WriteBackEnd::Silent:
        return "silent";
    }
    return "?";
}

std::string WriteBackRowName(const ControlRow& row)
{
    const std::vector<const ControlRow*> rows = ControlRowsOf(row.page);
    const auto same = std::count_if(rows.begin(), rows.end(),
                                    [&](const ControlRow* r) { return std::strcmp(r->label, row.label) == 0; });
    if (same <= 1)
        return row.label;
    const char* section = nullptr;
    for (const ControlRow* r : rows) {
        if (r->section)
            section = r->section;
        if (r == &row)
            break;
    }
    return section ? std::string(section) + " " + row.label : std::string(row.label);
}

std::string WriteBackSummary(const WriteBackOutcome& o)
{
    // A list of names as the end of a sentence: a name that ends with its own
    // full stop ("EXP. COMP.") takes no second one.
    auto listed = [](const std::vector<const ControlRow*>& rows) {
        const std::string names = Names(rows);
        return !names.empty() && names.back() == '.' ? names : names + ".";
    };
    std::string text;
    switch (o.end) {
    case WriteBackEnd::Completed:
        if (o.refused.empty() && o.partly.empty() && o.outOfRange.empty())
            return "";
        if (!o.refused.empty())
            text = "The camera did not accept: " + listed(o.refused) + "\n";
        if (!o.partly.empty())
            text += "The camera took only part of: " + listed(o.partly) + "\n";
        break;
    case WriteBackEnd::Cancelled:
        text = "Cancelled.\n";
        break;
    case WriteBackEnd::Silent:
        text = "The camera stopped answering at " + (o.silentAt ? WriteBackRowName(*o.silentAt) : std::string("?")) +
               ".\n";
        break;
    }
    if (!o.outOfRange.empty()) {
        std::string values;
        for (const std::string& v : o.outOfRange)
            values += (values.empty() ? "" : ", ") + v;
        text += "Not sent: " + values + ".\n";
    }
    text += "Written: " + listed(o.written);
    if (o.end != WriteBackEnd::Completed)
        text += "\nNot written: " + listed(o.notSent);
    if (o.end != WriteBackEnd::Completed && !o.refused.empty())
        text += "\nNot accepted: " + listed(o.refused);
    if (o.end != WriteBackEnd::Completed && !o.partly.empty())
        text += "\nPartly accepted: " + listed(o.partly);
    return text;
}

std::shared_ptr<WriteBackJob> StartWriteBack(VISCAEngine& engine, const std::string& address, bool serial,
                                             const MyCameraInfo& target, const MyCameraInfo& current,
                                             const WriteBackOptions& options,
                                             std::function<void(const WriteBackCommand&)> onCommand,
                                             std::function<void(const WriteBackOutcome&)> done)
{
    auto job = std::make_shared<Job>();
    job->engine = &engine;
    job->address = address;
    job->serial = serial;
    job->options = options;
    job->target = target;
    job->steps = StepsToApply(ApplyOrder::WriteBack, target, current, options.force);
    // What is out of range has no step (it is never encoded): it is named.
    for (const ControlRow* row : ControlRowsOutOfRange(ApplyOrder::WriteBack, target, current, options.force))
        job->outcome.outOfRange.push_back(ControlRangeError(*row, target));
    job->progress = ProgressOf(job->steps);
    job->onCommand = std::move(onCommand);
    job->done = std::move(done);
    job->outcome.info = current;
    job->Run();
    return job;
}
