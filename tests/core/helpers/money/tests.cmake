zarvo_add_test(einvoicing.money SOURCES money_test.cpp LIBS zarvo_zatca_test_support)
