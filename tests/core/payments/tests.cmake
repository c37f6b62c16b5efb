zarvo_add_test(realtime.card_payment SOURCES card_payment_test.cpp)
