/*
 * Holds the fixed words of the task screens as pairs of English and Arabic, and declares the
 * helpers that turn tones, dates, failures and options into something to show. A function in
 * TaskTexts returns both languages; the caller picks one at the time of showing, mostly with
 * textIn and a widget. Nothing is stored, so after a language switch a screen has to ask for its
 * words again.
 */
#pragma once

// The words, tones and dates every task screen shares, in both languages.

#include "core/error/bilingual_text.h"
#include "features/task_management/domain/entities/task_urgency.h"
#include "ui/layout/app_colors.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Used only through pointers here, so the declaration is enough.
class QWidget;

namespace zarvo {

// Taken by reference only; the source file that reads it includes the full class.
class Failure;

namespace TaskTexts {

// Serves as the page title, the wide header's title and the heading of the page's settings group,
// so a change shows in all three.
inline BilingualText tasks() { return both("Tasks", "المهام"); }
// This and the next two pairs name the tabs, and also title the filter modal opened from a tab.
// The Arabic isn't word for word: the reporter's tab reads as tasks to follow up, the team's as
// the tasks of the department.
inline BilingualText myTasks() { return both("My Tasks", "مهامي"); }
inline BilingualText reporterView() { return both("Reporter View", "مهام للمتابعة"); }
inline BilingualText teamTasks() { return both("Team Tasks", "مهام القسم"); }
inline BilingualText filter() { return both("Filter", "تصفية"); }
inline BilingualText noTasks() { return both("No Tasks Available", "لا يوجد مهام"); }
inline BilingualText noTeam() { return both("You don't have a team", "ليس لديك فريق"); }
// Fills the details pane of the wide layout while no task is selected.
inline BilingualText selectTask() { return both("Select a task to see its details", "اختر مهمة لعرض تفاصيلها"); }
inline BilingualText reload() { return both("Reload", "إعادة تحميل"); }
// The subtitle of the Reload entry in the page's settings; the "Update" text labels that entry's
// action.
inline BilingualText reloadHint() { return both("Fetch the latest tasks from the server", "جلب أحدث المهام من الخادم"); }
inline BilingualText update() { return both("Update", "تحديث"); }
// The last resort when a failure has no words in either language. saveTaskEdit also reads its two
// sides directly, to have a text ready should its widget be gone.
inline BilingualText somethingWrong() { return both("Something went wrong!", "حدث خطأ ما !"); }
inline BilingualText assignTo() { return both("Assign to", "مُسند إلى"); }
// Stands in the approval modal where the creator is missing or has a blank name.
inline BilingualText undefined() { return both("Undefined", "غير محدد"); }
inline BilingualText pendingAction() { return both("Pending Action", "بانتظار الإجراء"); }
// Ends with a space in both languages, so a date can be put right after it. The plain due date
// text below has none; the approval modal adds a colon and a space itself.
inline BilingualText dueDatePrefix() { return both("Due Date ", "تاريخ الاستحقاق "); }
inline BilingualText dueDate() { return both("Due Date", "تاريخ الاستحقاق"); }
inline BilingualText taskDetails() { return both("Task Details", "تفاصيل المهمة"); }
inline BilingualText createdBy() { return both("Created by", "أنشأه"); }
inline BilingualText approved() { return both("Approved", "تمت الموافقة"); }
inline BilingualText rejected() { return both("Rejected", "تم الرفض"); }
inline BilingualText details() { return both("Details", "تفاصيل"); }
inline BilingualText reporter() { return both("Reporter", "المتابِع"); }
inline BilingualText type() { return both(" Type", " النوع"); }
inline BilingualText priority() { return both("  Priority", "درجة الأهمية"); }
inline BilingualText description() { return both(" Description", " الوصف"); }
inline BilingualText edit() { return both("Edit", "تعديل"); }
inline BilingualText noAttachments() { return both("No attachments", "لا توجد مرفقات"); }
inline BilingualText comments() { return both("Comments", "التعليقات"); }
inline BilingualText updatedAt() { return both("Updated At", "تاريخ التحديث"); }
inline BilingualText noAccess() { return both("You no longer have access to this task", "لم يعد لديك صلاحية الوصول إلى هذه المهمة"); }
inline BilingualText gone() { return both("The task no longer available ", "المهمة لم تعد متاحة"); }
// Both the label of the status row's button and the title of the modal that decides the task.
inline BilingualText approvalActions() { return both("Approval Actions", "إجراءات الموافقة"); }
// The main button says this when the next step is completion, and "Start" when it is going from
// "to do" to "in progress".
inline BilingualText completeTask() { return both("Complete task", "إكمال المهمة"); }
inline BilingualText start() { return both("Start", "بدء التنفيذ"); }
inline BilingualText changeStatus() { return both("Change status", "تغيير الحالة"); }
// The label of the modal's destructive answer, an act still to be done; rejected() words the
// outcome.
inline BilingualText reject() { return both("Reject", "رفض"); }
inline BilingualText approve() { return both("Approve", "موافقة"); }
inline BilingualText addComment() { return both("Add a comment..", "أضف تعليقًا.."); }
inline BilingualText send() { return both("Send", "إرسال"); }
// The back-end's own words for a blank comment, said before anything goes.
inline BilingualText blankComment() { return both("The comment may not be empty.", "لا يمكن أن يكون التعليق فارغًا."); }
inline BilingualText noComments() { return both("No comments available.", "لم يتم العثور على تعليقات لهذه المهمة"); }
inline BilingualText notSent() { return both("Not sent", "لم يُرسل"); }
inline BilingualText resend() { return both("Resend", "إعادة الإرسال"); }
// The bare word is a C++ keyword and can't name a function.
inline BilingualText deleteText() { return both("Delete", "حذف"); }
inline BilingualText sending() { return both("sending ...", "جاري الإرسال ..."); }
inline BilingualText system() { return both("System", "النظام"); }
inline BilingualText loadMore() { return both("Load more", "تحميل المزيد"); }
} // namespace TaskTexts

// The theme's colours of a task tone.
[[nodiscard]] ToneColors taskToneColors(const QWidget* context, TaskTone tone);
// "Feb 21, 2026" (Arabic month names in Arabic), in the device's zone.
[[nodiscard]] QString taskShortDate(const QWidget* context, const QDateTime& date);
// A failure's words in the window's language: the back-end's message, the
// other side when this one is blank, else "Something went wrong!".
[[nodiscard]] QString taskFailureText(const QWidget* context, const Failure& failure);
// The label of a status, priority or type from the dropdown lists, else `value`.
[[nodiscard]] QString taskOptionLabel(const QWidget* context, const QString& value, const std::vector<Json>* options);

} // namespace zarvo
