zarvo_app_sources(payment_journal.h)
